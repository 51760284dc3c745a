#include "engine/scenes/JsonReader.h"

#include <vector>

#include "engine/scenes/SceneError.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document like nlohmann's own DOM parser, but keeps the open containers and their
// current keys so that a syntax error can say where in the scene it happened.
class LocatingSax {
  public:
    json root;
    std::vector<json*> stack;
    std::vector<std::string> keys;  // the current key of each open container ("" for arrays)
    json* slot = nullptr;
    JsonLayout layout = JsonLayout::Plain;
    bool failed = false;
    bool tooDeep = false;
    std::size_t errorByte = 0;
    std::string errorText;
    // The context captured when the error happened, before the stacks unwind.
    ScenePlace context;

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) { return put(v); }
    bool binary(json::binary_t& v) { return put(json::binary(v)); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool key(json::string_t& k) {
        keys.back() = k;
        slot = &(*stack.back())[k];
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        failed = true;
        errorByte = position;
        errorText = ex.what();
        locate();
        return false;
    }

  private:
    template <class V>
    json* add(V&& v) {
        if (stack.empty()) {
            root = json(std::forward<V>(v));
            return &root;
        }
        json* top = stack.back();
        if (top->is_array()) {
            top->emplace_back(std::forward<V>(v));
            return &top->back();
        }
        *slot = json(std::forward<V>(v));
        return slot;
    }
    template <class V>
    bool put(V&& v) {
        add(std::forward<V>(v));
        return true;
    }
    bool open(json v) {
        // Every level costs stack further on (the scene builder walks children recursively).
        if (stack.size() >= kMaxJsonDepth) {
            tooDeep = true;
            locate();
            return false;
        }
        stack.push_back(add(std::move(v)));
        keys.emplace_back();
        return true;
    }
    bool close() {
        stack.pop_back();
        keys.pop_back();
        return true;
    }

    // Walks the open containers: arrays under "objects" and "children" hold objects, arrays under
    // "components" hold components; the keys below a component or object make the field.
    void locate() {
        enum class Holds { Other, Objects, Components };
        Holds holds = layout == JsonLayout::Template ? Holds::Objects : Holds::Other;
        std::string path;
        auto nameOf = [](const json& o, const char* key, const std::string& fallback) {
            auto it = o.find(key);
            return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
        };
        for (size_t i = 0; i < stack.size(); ++i) {
            json& c = *stack[i];
            if (c.is_array()) continue;
            if (holds == Holds::Objects) {
                std::string n = nameOf(c, "name", "<unnamed>");
                path = path.empty() ? n : path + "/" + n;
                context.object = path;
                context.component.clear();
                context.field.clear();
            } else if (holds == Holds::Components) {
                context.component = nameOf(c, "type", "<no type>");
                context.field.clear();
            }
            const std::string& k = keys[i];
            bool nested = holds == Holds::Other && !context.field.empty();
            if (!k.empty()) context.field = nested ? context.field + "." + k : k;
            if (holds == Holds::Objects && k == "children")
                holds = Holds::Objects;
            else if (holds == Holds::Objects && k == "components")
                holds = Holds::Components;
            else if (i == 0 && layout == JsonLayout::Scene && k == "objects")
                holds = Holds::Objects;
            else
                holds = Holds::Other;
        }
        if (layout == JsonLayout::Plain) context.object.clear(), context.component.clear();
    }
};

// "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..." -> "syntax error ..."
std::string reasonOf(const std::string& what) {
    auto at = what.find("parse error");
    auto colon = what.find(": ", at == std::string::npos ? 0 : at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

json JsonReader::parse(std::string_view text, const std::string& file, JsonLayout layout) {
    LocatingSax sax;
    sax.layout = layout;
    json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true, false);
    if (sax.tooDeep) {
        ScenePlace place = sax.context;
        place.file = file;
        throw SceneError(place, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    if (!sax.failed) return std::move(sax.root);
    ScenePlace place = sax.context;
    place.file = file;
    place.line = 1;
    place.column = 1;
    size_t end = std::min(sax.errorByte, text.size());
    // nlohmann counts the byte after the offending one; point at the offending byte.
    if (end > 0) --end;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    throw SceneError(place, "malformed JSON: " + reasonOf(sax.errorText));
}

}  // namespace engine
