#pragma once
// The bronze, silver and gold times of each level (content/medals.json), and the medal a time earns.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace game {

enum class Medal { None, Bronze, Silver, Gold };

struct MedalTimes {
    float gold = 0;  // seconds; gold < silver < bronze
    float silver = 0;
    float bronze = 0;
};

class Medals {
  public:
    // A table from the file's text. An entry that is not three positive times with gold < silver < bronze
    // is left out and named in `error` (the others stay usable); text that is not a JSON object leaves the
    // table empty.
    static Medals parse(const std::string& text, const std::string& source, std::string* error);
    // The table of a file; a missing file is an empty table without an error.
    static Medals load(const std::filesystem::path& file, std::string* error);
    // The table of the content folder's medals.json, read once and kept for the run (its errors logged).
    static const Medals& forContent();
    static void reset();
    // A player's own level carries its table in its file; the level lists hand it over here.
    static void setLevelTimes(const std::string& level, const MedalTimes& times);
    // A level's times: a player's level's own, else the content's; null when it has none.
    static const MedalTimes* lookup(const std::string& level);
    // The table a level's author earns by a best finish: gold that time rounded up to the next half second,
    // silver a quarter more and bronze 60 % more, each rounded up to the next half second too.
    static MedalTimes fromBestFinish(float seconds);

    const MedalTimes* times(const std::string& level) const;
    size_t size() const { return table_.size(); }

    // The best medal a finish in `seconds` earns; None for a time slower than bronze or not a time.
    static Medal medalFor(const MedalTimes& times, float seconds);
    static const char* name(Medal medal);  // "gold", "silver", "bronze", "none"
    // The time to beat for the medal above `medal`; none above gold.
    static std::optional<float> nextTarget(const MedalTimes& times, Medal medal);

  private:
    std::map<std::string, MedalTimes> table_;
};

}  // namespace game
