/*
 * Validates JSON descriptions strictly and turns them into materials, texture recipes and colours.
 * Helpers check one value each and call fail(), which throws a ReadError carrying the dotted key
 * path; read() and readTexture() catch it and return false with the text. Both fill a local object
 * and assign it to the output at the end, so a failed read leaves the caller's object as it was.
 * readColor() stands apart: it reports by return value, and color() converts that into a throw for
 * the helpers.
 */
#include "engine/render/MaterialReader.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace engine::render {

namespace {

// Thrown inside this file only; the public calls turn it into an error text.
struct ReadError {
    std::string message;
};

// An empty key stands for the top level, where the reason appears alone. Being noreturn lets
// choice() end in a call to it without a return value.
[[noreturn]] void fail(const std::string& key, const std::string& why) {
    throw ReadError{key.empty() ? why : key + ": " + why};
}

// Refuses misspelt keys instead of ignoring them. With where "textures._MainTex", a stray "sise"
// is reported as "textures._MainTex.sise: unknown key".
void onlyKeys(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object()) fail(where, "expected an object {...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known |= it.key() == k;
        if (!known) fail(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
    }
}

// Matches the text exactly, including case. A value that is not a string gets the same error as an
// unknown word, listing the choices, such as "axis: expected one of u, v".
template <class E>
E choice(const nlohmann::json& j, const std::string& key,
         std::initializer_list<std::pair<const char*, E>> names) {
    std::string all;
    if (j.is_string())
        for (auto& [n, v] : names)
            if (j.get<std::string>() == n) return v;
    for (auto& [n, v] : names) all += (all.empty() ? "" : ", ") + std::string(n);
    fail(key, "expected one of " + all);
}

float number(const nlohmann::json& j, const std::string& key) {
    if (!j.is_number()) fail(key, "expected a number");
    const float f = j.get<float>();
    // JSON numbers are held as doubles, so 1e39 is valid there but becomes infinity as a float and
    // is refused here.
    if (!std::isfinite(f)) fail(key, "a number beyond the range of a float");
    return f;
}

int whole(const nlohmann::json& j, const std::string& key, int lo, int hi) {
    // Goes by how the number was written: 4 passes, 4.0 does not.
    if (!j.is_number_integer()) fail(key, "expected a whole number");
    // The range is tested in 64 bits before narrowing; otherwise 4294967297 could turn into 1 and
    // pass.
    long long v = j.get<long long>();
    if (v < lo || v > hi)
        fail(key, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

bool flag(const nlohmann::json& j, const std::string& key) {
    if (!j.is_boolean()) fail(key, "expected true or false");
    return j.get<bool>();
}

Color color(const nlohmann::json& j, const std::string& key) {
    Color c;
    std::string why;
    if (!MaterialReader::readColor(j, c, why)) fail(key, why);
    return c;
}

// Borrows Color as a carrier for two floats: u goes in r, v in g, and the other two are zero.
Color pair(const nlohmann::json& j, const std::string& key) {
    if (!j.is_array() || j.size() != 2) fail(key, "expected [u, v]");
    return {number(j[0], key), number(j[1], key), 0, 0};
}

// Overwrites just the fields the JSON names, so the values already in r act as defaults; "kind"
// alone is required. "tiling" and "offset" pass the key check but are not read here, since
// readMaterial() handles them.
void readRecipe(const nlohmann::json& j, const std::string& where, TextureRecipe& r) {
    onlyKeys(j, where,
             {"kind", "size", "cells", "axis", "seed", "colors", "filter", "wrap", "tiling", "offset"});
    auto key = [&](const char* k) { return where.empty() ? std::string(k) : where + "." + k; };
    if (!j.contains("kind")) fail(where, "a texture needs a \"kind\"");
    r.kind = choice<TextureKind>(j["kind"], key("kind"),
                                 {{"checker", TextureKind::Checker},
                                  {"stripes", TextureKind::Stripes},
                                  {"noise", TextureKind::Noise},
                                  {"gradient", TextureKind::Gradient}});
    if (j.contains("size")) r.size = whole(j["size"], key("size"), 1, 2048);
    if (j.contains("cells")) r.cells = whole(j["cells"], key("cells"), 1, 1024);
    if (j.contains("axis")) r.axis = choice<int>(j["axis"], key("axis"), {{"u", 0}, {"v", 1}});
    // The upper limit, 1073741824, fits an int, and the lower limit of 0 keeps the cast to
    // unsigned from wrapping.
    if (j.contains("seed")) r.seed = static_cast<std::uint32_t>(whole(j["seed"], key("seed"), 0, 1 << 30));
    if (j.contains("colors")) {
        const auto& c = j["colors"];
        if (!c.is_array() || c.size() != 2) fail(key("colors"), "expected two colours [a, b]");
        r.a = color(c[0], key("colors") + "[0]");
        r.b = color(c[1], key("colors") + "[1]");
    }
    if (j.contains("filter"))
        r.filter =
            choice<TextureFilter>(j["filter"], key("filter"),
                                  {{"linear", TextureFilter::Linear}, {"nearest", TextureFilter::Nearest}});
    if (j.contains("wrap"))
        r.wrap = choice<TextureWrap>(j["wrap"], key("wrap"),
                                     {{"repeat", TextureWrap::Repeat}, {"clamp", TextureWrap::Clamp}});
}

// The order of the sections matters when two of them set the same parameter, because the later one
// wins. "colors" with a "_Color" entry replaces "color", and a texture's tiling replaces a
// "_MainTex_ST" given under "colors".
void readMaterial(const nlohmann::json& j, Material& m, const MaterialReader::TextureLookup& lookup) {
    onlyKeys(j, "",
             {"shader", "color", "blend", "doubleSided", "castShadows", "floats", "colors", "textures"});
    if (j.contains("shader"))
        m.setShader(choice<ShaderKind>(j["shader"], "shader",
                                       {{"Lit", ShaderKind::Lit},
                                        {"Unlit", ShaderKind::Unlit},
                                        {"Sky", ShaderKind::Sky},
                                        {"Water", ShaderKind::Water}}));
    if (j.contains("color")) m.setColor(color(j["color"], "color"));
    if (j.contains("blend"))
        m.setBlend(choice<BlendMode>(j["blend"], "blend",
                                     {{"Opaque", BlendMode::Opaque},
                                      {"Transparent", BlendMode::Transparent},
                                      {"Additive", BlendMode::Additive}}));
    if (j.contains("doubleSided")) m.setDoubleSided(flag(j["doubleSided"], "doubleSided"));
    if (j.contains("castShadows")) m.setCastsShadows(flag(j["castShadows"], "castShadows"));
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) fail("floats", "expected an object of numbers {\"_Name\": 1.0}");
        for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it)
            m.setFloat(it.key(), number(it.value(), "floats." + it.key()));
    }
    if (j.contains("colors")) {
        if (!j["colors"].is_object()) fail("colors", "expected an object of colours {\"_Name\": [r, g, b]}");
        for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it)
            m.setColor(it.key(), color(it.value(), "colors." + it.key()));
    }
    if (j.contains("textures")) {
        if (!j["textures"].is_object())
            fail("textures", "expected an object of textures {\"_MainTex\": {...}}");
        for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it) {
            const std::string key = "textures." + it.key();
            const auto& t = it.value();
            if (t.is_string()) {
                // Calling an empty std::function would throw bad_function_call, which read() does
                // not catch, so this case gets a proper message first.
                if (!lookup) fail(key, "texture assets cannot be named here");
                std::string why;
                TexturePtr tex = lookup(t.get<std::string>(), why);
                if (!tex) fail(key, why);
                m.setTexture(it.key(), std::move(tex));
                // A named texture has no object to hold tiling or offset; a "<name>_ST" entry
                // under "colors" can supply them instead.
                continue;
            }
            TextureRecipe r;
            readRecipe(t, key, r);
            m.setTexture(it.key(), buildTexture(r));
            // Starts from scale 1 and offset 0, so either key may be given alone. Tiling [2, 3]
            // without an offset gives {2, 3, 0, 0}; offset [0.5, 0] without tiling gives {1, 1,
            // 0.5, 0}.
            Color st{1, 1, 0, 0};
            if (t.contains("tiling")) {
                Color s = pair(t["tiling"], key + ".tiling");
                st.r = s.r, st.g = s.g;
            }
            if (t.contains("offset")) {
                Color o = pair(t["offset"], key + ".offset");
                st.b = o.r, st.a = o.g;
            }
            // With neither key present the parameter is left alone, so a value from "colors" or
            // the frame's fallback still applies.
            if (t.contains("tiling") || t.contains("offset")) m.setColor(it.key() + "_ST", st);
        }
    }
}

// Returns -1 for a character that is not a hex digit; readColor() tests for that before using the
// result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool MaterialReader::readColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Lengths 7 and 9 are '#' plus three or four digit pairs, so s[i + 1] below stays inside
        // the string and k stays below 4.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                ok &= hi >= 0 && lo >= 0;
                // "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha left at 1. A bad
                // digit yields a meaningless number here, but ok is then false and the array is
                // dropped.
                ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {ch[0], ch[1], ch[2], ch[3]};
                return true;
            }
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        bool ok = true;
        // Components must be finite but are not clamped, so values above 1 are accepted.
        for (size_t i = 0; i < j.size(); ++i) {
            ok &= j[i].is_number();
            // Guarded by ok because get<float>() throws on a non-number. Once one element fails,
            // the remaining ones are not converted.
            if (ok) ch[i] = j[i].get<float>();
            ok &= std::isfinite(ch[i]);
        }
        if (ok) {
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
    }
    // Reached by each kind of mismatch: wrong type, wrong length, bad digit or bad component. out
    // has not been touched.
    error = "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    return false;
}

bool MaterialReader::read(const nlohmann::json& j, Material& out, std::string& error,
                          const TextureLookup& textures) {
    try {
        // Starts from a default Material, so keys missing from the JSON take the class defaults,
        // not whatever out held before.
        Material m;
        readMaterial(j, m, textures);
        out = std::move(m);
        return true;
    } catch (const ReadError& e) {
        error = e.message;
        return false;
    }
}

bool MaterialReader::readTexture(const nlohmann::json& j, TextureRecipe& out, std::string& error) {
    try {
        TextureRecipe r;
        // A stand-alone texture file has no material to put tiling on.
        if (j.is_object() && (j.contains("tiling") || j.contains("offset")))
            fail(j.contains("tiling") ? "tiling" : "offset", "belongs in a material's texture entry");
        // The empty path makes errors name the bare key, as in "size: expected a whole number".
        // Input that is not an object skips the check above and is refused in here.
        readRecipe(j, "", r);
        out = r;
        return true;
    } catch (const ReadError& e) {
        error = e.message;
        return false;
    }
}

}  // namespace engine::render
