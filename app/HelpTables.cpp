#include "app/HelpTables.h"

namespace velk {

namespace {

constexpr OptionHelp kOptions[] = {
    {"--headless", "", "run without a window or sound device, at a fixed frame time"},
    {"--scene", "NAME", "start in this scene instead of the first scene of the build"},
    {"--save-dir", "DIR", "where prefs.db, velkmoto.log, ghosts, replays and screenshots live"},
    {"--content", "DIR", "the content folder (scenes, templates, settings)"},
    {"--seed", "N", "seed of the shared random generator"},
    {"--fps", "N",
     "frames per second: headless frame time is 1/N (default 60); a window\n"
     "run is held to at most N (0: uncapped), else to the settings page's cap"},
    {"--frame-jitter", "P",
     "headless: each frame lasts 1/fps give or take up to P % (1 to 90), as\n"
     "a window's frames do (tests of recordings)"},
    {"--width", "W", "window or offscreen width in pixels (default 1280; with --height)"},
    {"--height", "H", "window or offscreen height in pixels (default 720; with --width)"},
    {"--fullscreen", "", "start in full screen, and keep it for later starts (as F11 does)"},
    {"--windowed", "", "start in a window, and keep it for later starts"},
    {"--script", "FILE", "run an automation script"},
    {"--record", "FILE", "write this run's input as a script that replays it"},
    {"--replay", "FILE", "run a recorded script with its seed"},
    {"--dump", "FILE|-", "write state dumps as JSON lines (- for standard output)"},
    {"--screenshot", "FILE", "write the last frame of the run as a PNG"},
    {"--frames", "N", "stop after N frames"},
    {"--developer", "", "enable the developer keys (P: +100000 coins, Q: erase the whole save)"},
    {"--version", "", "print the version of the game and of its libraries"},
    {"--help", "", "print this text"},
};

constexpr NamedHelp kEnvironment[] = {
    {"VELKMOTO_SAVE_DIR", "the save folder when --save-dir is not given"},
    {"XDG_DATA_HOME", "the save folder is $XDG_DATA_HOME/velkmoto when neither of the above is set"},
    {"XDG_CACHE_HOME", "the shader cache is $XDG_CACHE_HOME/velkmoto (else ~/.cache/velkmoto)"},
    {"HOME", "the defaults: ~/.local/share/velkmoto and ~/.cache/velkmoto"},
    {"VELKMOTO_PASS_TIMES", "1: log the time of each render pass (developers)"},
    {"SDL_VIDEODRIVER", "SDL's video driver: offscreen draws without an X server"},
    {"SDL_AUDIODRIVER", "SDL's audio driver: dummy for silence"},
};

constexpr NamedHelp kControls[] = {
    {"Up / W", "throttle"},
    {"Down / S", "brake and reverse"},
    {"Right / D", "lean forward"},
    {"Left / A", "lean back"},
    {"Space", "jump; a tap to start a level"},
    {"Escape", "back: one step back in the menus, quit on the splash"},
    {"F11", "full screen on or off"},
    {"G / H", "screenshot at screen size / at five times it"},
    {"Pad sticks, triggers", "lean; throttle and brake"},
    {"Pad d-pad", "in the menus: move the focus ring between buttons"},
    {"Pad A / B", "press the focused button / back"},
    {"Mouse", "press buttons; a drag is a swipe"},
};

}  // namespace

std::span<const OptionHelp> optionTable() {
    return kOptions;
}

std::span<const NamedHelp> environmentTable() {
    return kEnvironment;
}

std::span<const NamedHelp> controlsTable() {
    return kControls;
}

}  // namespace velk
