/*
 * Reads settings.json from a folder into a ContentSettings that starts with its built-in values,
 * so a key absent from the file keeps its default. A file that cannot be opened still yields
 * usable settings, with a note through `warning`. Broken JSON or a value of the wrong kind yields
 * nullopt and a reason through `error`, so half-read settings never reach the caller. Both message
 * pointers may be null.
 */
#include "engine/platform/ContentSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

std::optional<ContentSettings> ContentSettings::load(const std::filesystem::path& dir, std::string* error,
                                                     std::string* warning) {
    const std::filesystem::path file = dir / "settings.json";
    ContentSettings s;
    std::ifstream in(file);
    if (!in) {
        if (warning) *warning = "no content settings at '" + file.string() + "': using the built-in ones";
        return s;
    }
    auto fail = [&](const std::string& why) -> std::optional<ContentSettings> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object()) return fail("expected an object");
    // An absent key counts as success and leaves `out` untouched; false means the key is there but
    // is not a string or is empty.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) return false;
        out = it->get<std::string>();
        return true;
    };
    const std::pair<const char*, std::string*> texts[] = {
        {"productName", &s.productName}, {"identifier", &s.identifier}, {"adGameId", &s.adGameId}};
    for (auto [key, out] : texts)
        if (!text(key, *out)) return fail(std::string("'") + key + "' must be a non-empty text");
    // Unlike the texts above, a link may be empty; only its type is checked.
    if (auto it = j.find("links"); it != j.end()) {
        if (!it->is_object()) return fail("'links' must be an object of texts");
        for (auto& [name, value] : it->items()) {
            if (!value.is_string()) return fail("'links." + name + "' must be a text");
            s.links[name] = value.get<std::string>();
        }
    }
    return s;
}

}  // namespace engine
