#pragma once
#include <optional>
#include <string>
#include <vector>

namespace velk {

// What the velkmoto command line asks for.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    // --fullscreen or --windowed: the start mode, kept for later starts; none leaves the saved one.
    std::optional<bool> fullscreen;
    bool developer = false;  // the developer keys work only then
    std::optional<std::string> scene;
    std::optional<std::string> saveDir;
    std::optional<std::string> contentDir;
    std::optional<unsigned long long> seed;
    int fps = 60;                  // a headless run's frame rate, and a recording's
    std::optional<int> windowFps;  // --fps in a window run: at most that many a second, 0 for uncapped
    int frameJitter = 0;           // headless: frames last 1/fps give or take up to this many percent
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<std::string> replay;
    std::optional<std::string> dump;
    std::optional<std::string> screenshot;
    std::optional<long long> frames;
    // Where synthesised sounds may be found besides <content>/sounds (set by the app, not a flag).
    std::vector<std::string> soundDirs;
    // Standard output was closed when the game started (set by the app): `--dump -` has no reader.
    bool stdoutClosed = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
// The options, one a line, from the table the man page is also made from.
std::string usageText();

}  // namespace velk
