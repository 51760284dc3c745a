#include "app/SettingsFile.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace velk {

std::optional<engine::ContentSettings> readContentSettings(const std::filesystem::path& dir,
                                                           std::string* error, std::string* warning) {
    const std::filesystem::path file = dir / "settings.json";
    engine::ContentSettings s;
    auto fail = [&](const std::string& why) -> std::optional<engine::ContentSettings> {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (warning) *warning = "no content settings at '" + file.string() + "': using the built-in ones";
        return s;
    }
    // A folder or a pipe in its place would fail to read or wait for ever.
    if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // Also a number past what a double holds (1e999).
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object()) return fail("expected an object");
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
    if (auto it = j.find("links"); it != j.end()) {
        if (!it->is_object()) return fail("'links' must be an object of texts");
        for (auto& [name, value] : it->items()) {
            if (!value.is_string()) return fail("'links." + name + "' must be a text");
            s.links[name] = value.get<std::string>();
        }
    }
    s.ads.gameId = s.adGameId;
    if (auto it = j.find("ads"); it != j.end()) {
        if (!it->is_object()) return fail("'ads' must be an object");
        const std::pair<const char*, float*> numbers[] = {{"firstReadyDelay", &s.ads.firstReadyDelay},
                                                          {"reloadDelay", &s.ads.reloadDelay},
                                                          {"bannerReadyDelay", &s.ads.bannerReadyDelay},
                                                          {"fillRate", &s.ads.fillRate}};
        for (auto& [key, value] : it->items()) {
            float* out = nullptr;
            for (auto [name, slot] : numbers)
                if (key == name) out = slot;
            if (!out) return fail("'ads." + key + "' is not a setting of the advert service");
            if (!value.is_number() || !(value.get<double>() >= 0) ||
                value.get<double>() > std::numeric_limits<float>::max())
                return fail("'ads." + key + "' must be a number of at least 0");
            *out = value.get<float>();
        }
        if (s.ads.fillRate > 1) return fail("'ads.fillRate' must be between 0 and 1");
    }
    return s;
}

}  // namespace velk
