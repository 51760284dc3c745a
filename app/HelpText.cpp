#include "app/HelpText.h"

#include <LinearMath/btScalar.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HelpTables.h"

namespace velk {

namespace {

std::string padded(std::string s, size_t width) {
    s.resize(std::max(s.size() + 2, width), ' ');
    return s;
}

std::string place(const std::filesystem::path& p, const char* missing) {
    return p.empty() ? std::string(missing) : p.string();
}

std::string sdlVersion(const SDL_version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

const char* gameVersion() {
    return VELKMOTO_VERSION;
}

std::string helpText(const RunPaths& paths) {
    std::string text = usageText();
    const char* noSave = "(none: HOME is not set; pass --save-dir DIR or set VELKMOTO_SAVE_DIR)";
    const char* noCache = "(none: HOME is not set; nothing is cached)";
    const bool haveSave = !paths.save.empty();
    text += "\nWhere things are on this machine:\n";
    const std::pair<const char*, std::string> places[] = {
        {"content", paths.content.string()},
        {"save folder", place(paths.save, noSave)},
        {"saved progress", haveSave ? paths.prefs().string() : noSave},
        {"log", haveSave ? paths.log().string() + " (past 4 MB it becomes velkmoto.log.1)" : noSave},
        {"ghosts", haveSave ? paths.ghosts().string() : noSave},
        {"replays", haveSave ? paths.replays().string() : noSave},
        {"screenshots", haveSave ? paths.screenshots().string() : noSave},
        {"shader cache", place(paths.cache, noCache)},
    };
    for (const auto& [what, where] : places) text += "  " + padded(what, 18) + where + "\n";
    text += "\nEnvironment:\n";
    for (const NamedHelp& e : environmentTable()) text += "  " + padded(e.name, 22) + e.help + "\n";
    text += "\nControls (the four riding keys can be changed on the menu's Controls page):\n";
    for (const NamedHelp& c : controlsTable()) text += "  " + padded(c.name, 22) + c.help + "\n";
    return text;
}

std::string versionText() {
    SDL_version sdlBuilt, sdlLinked;
    SDL_VERSION(&sdlBuilt);
    SDL_GetVersion(&sdlLinked);
    const SDL_version* ttf = TTF_Linked_Version();
    const int bullet = btGetVersion();
    std::string text = std::string("velkmoto ") + gameVersion() + "\n";
    text += "SDL " + sdlVersion(sdlLinked) + " (built with " + sdlVersion(sdlBuilt) + ")\n";
    text += "SDL_ttf " + sdlVersion(*ttf) + "\n";
    text += "Bullet " + std::to_string(bullet / 100) + "." + std::to_string(bullet % 100) + "\n";
    text += std::string("SQLite ") + sqlite3_libversion() + "\n";
    text += "nlohmann-json " + std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
            std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_PATCH) +
            "\n";
    return text;
}

}  // namespace velk
