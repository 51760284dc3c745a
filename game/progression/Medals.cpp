#include "game/progression/Medals.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

namespace {

void addError(std::string* error, const std::string& line) {
    if (!error) return;
    if (!error->empty()) *error += "\n";
    *error += line;
}

// A time in seconds under `key`, or 0 when it is missing or not a positive finite number.
float seconds(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return 0;
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // Zero marks an unusable time, which parse then rejects: -5, a quoted number and 1000000 all
    // end up as 0.
    return std::isfinite(v) && v > 0 && v < 1e6 ? static_cast<float>(v) : 0;
}

// The content's table, kept for the run (reset between tests).
std::optional<Medals> content_;
std::string contentDir_;
std::map<std::string, MedalTimes> levelTimes_;

float upToHalf(float t) {
    return std::ceil(t * 2 - 1e-6f) / 2;
}

}  // namespace

Medals Medals::parse(const std::string& text, const std::string& source, std::string* error) {
    Medals m;
    // With exceptions turned off by the last argument, malformed text gives a discarded value,
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        addError(error, source + ": not a JSON object of levels");
        return m;
    }
    for (const auto& [level, entry] : doc.items()) {
        const MedalTimes t{seconds(entry, "gold"), seconds(entry, "silver"), seconds(entry, "bronze")};
        if (t.gold <= 0 || t.silver <= 0 || t.bronze <= 0) {
            addError(error, source + ": level '" + level +
                                "' needs positive \"gold\", \"silver\" and \"bronze\" times");
            continue;
        }
        // Equal times are refused too: 30, 30 and 40 would leave silver out of reach.
        if (!(t.gold < t.silver && t.silver < t.bronze)) {
            addError(error,
                     source + ": level '" + level + "' has times out of order (gold < silver < bronze)");
            continue;
        }
        m.table_[level] = t;
    }
    return m;
}

Medals Medals::load(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    // A folder or a pipe in its place would fail to read or wait for ever.
    if (!std::filesystem::is_regular_file(status)) {
        addError(error, file.string() + ": not a regular file");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

const Medals& Medals::forContent() {
    const std::string& dir = engine::Application::contentDir();
    // A missing file is kept as an empty table and not looked for on each call. A reload or
    // reset() destroys the old entries, so a pointer from times() must not be held across either.
    if (!content_ || contentDir_ != dir) {
        std::string error;
        content_ = load(std::filesystem::path(dir) / "medals.json", &error);
        contentDir_ = dir;
        if (!error.empty()) engine::log::error(error);
    }
    return *content_;
}

void Medals::reset() {
    content_.reset();
    contentDir_.clear();
    levelTimes_.clear();
}

void Medals::setLevelTimes(const std::string& level, const MedalTimes& times) {
    levelTimes_[level] = times;
}

const MedalTimes* Medals::lookup(const std::string& level) {
    if (auto it = levelTimes_.find(level); it != levelTimes_.end()) return &it->second;
    return forContent().times(level);
}

MedalTimes Medals::fromBestFinish(float seconds) {
    MedalTimes t;
    t.gold = std::max(0.5f, upToHalf(seconds));
    t.silver = std::max(upToHalf(t.gold * 1.25f), t.gold + 0.5f);
    // Short levels would round bronze onto silver; the table keeps its order.
    t.bronze = std::max(upToHalf(t.gold * 1.6f), t.silver + 0.5f);
    return t;
}

const MedalTimes* Medals::times(const std::string& level) const {
    const auto it = table_.find(level);
    return it == table_.end() ? nullptr : &it->second;
}

// The limits are inclusive and tested from the best down: with 30, 35 and 45, a time of 35 earns
// silver and 46 earns nothing.
Medal Medals::medalFor(const MedalTimes& t, float s) {
    if (!std::isfinite(s) || s <= 0) return Medal::None;
    if (s <= t.gold) return Medal::Gold;
    if (s <= t.silver) return Medal::Silver;
    if (s <= t.bronze) return Medal::Bronze;
    return Medal::None;
}

const char* Medals::name(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return "gold";
        case Medal::Silver:
            return "silver";
        case Medal::Bronze:
            return "bronze";
        case Medal::None:
            break;
    }
    return "none";
}

// With times of 30, 35 and 45, no medal gives 45, bronze gives 35 and silver gives 30.
std::optional<float> Medals::nextTarget(const MedalTimes& t, Medal medal) {
    switch (medal) {
        case Medal::None:
            return t.bronze;
        case Medal::Bronze:
            return t.silver;
        case Medal::Silver:
            return t.gold;
        case Medal::Gold:
            break;
    }
    return std::nullopt;
}

}  // namespace game
