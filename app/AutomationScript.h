#pragma once
// The automation script: one command per line, '#' starts a comment.
//   seed N                      the random seed (recorded runs start with it)
//   fps N                       the frame rate the script was recorded at
//   frames US US ...            the lengths of the recorded run's frames in microseconds, in order (more
//                               lines go on where the last left off); the frames after them last 1/fps
//   scene NAME                  the scene a replay starts in (unless --scene says otherwise)
//   pref KEY VALUE              a saved value the replay starts from: a whole number, else a one-word text
//   rider N                     the rider the level spawns in this run (the save keeps its own choice)
//   tutorial N                  the count of tutorials shown the level starts from in this run, whatever
//                               the save holds (0: the start waits for the tutorial's two taps)
//   at T key down|up NAME       T: seconds of real time since the start, never decreasing
//   at T tap X Y                pointer down and up at (X, Y) pixels, origin bottom left
//   at T pointer down|move|up X Y
//   at T touch down|move|up ID X Y  finger ID (0 to 9) of a touch screen: several fingers at once
//   at T pad button NAME down|up   a game controller's button, by SDL's name (a, b, dpup, start, ...)
//   at T pad axis NAME VALUE    a stick or trigger (leftx, lefty, righttrigger, ...), VALUE -1 to 1
//   at T click NAME             pointer down and up at the centre of the active UI rectangle named NAME
//   at T ad finish|skip|fail    answers the advert being shown
//   at T seek S                 a replay being watched jumps to S seconds of its run
//   at T dump | screenshot FILE | quit
//   at T editor VERB ...        an edit of the level editor's level (app/EditorScript.h)
//   # replay KEY VALUE          a note about a saved replay (level, rider, time, date); a comment to a run
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velk {

struct ScriptCommand {
    enum Kind {
        KeyDown,
        KeyUp,
        Tap,
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        PadButtonDown,
        PadButtonUp,
        PadAxis,
        Click,
        Ad,
        Seek,
        Dump,
        Screenshot,
        Quit,
        Editor
    };
    Kind kind;
    double time = 0;
    std::string arg;     // key name, pad button or axis name, object name, advert answer, file or editor line
    float x = 0, y = 0;  // a pad axis's value in x
    int finger = 0;      // touch commands
    double seconds = 0;  // seek
    int line = 0;
};

struct AutomationScript {
    std::vector<ScriptCommand> commands;
    std::optional<unsigned long long> seed;
    std::optional<int> fps;
    // Empty for a run recorded at a steady 1/fps a frame (a headless run).
    std::vector<std::int64_t> frameMicros;
    std::optional<std::string> scene;
    std::optional<int> rider;
    std::optional<int> tutorialsShown;
    struct Pref {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string text;
        // Whether a `pref` line reads back as this value: the key and a text must be one word (no
        // space, no '#'), and a text must not read as a whole number.
        bool writable() const;
    };
    std::vector<Pref> prefs;
    // The "# replay KEY VALUE" notes, in file order: what a list of saved replays shows without a run.
    std::vector<std::pair<std::string, std::string>> notes;
    const std::string* note(const std::string& key) const;

    // Parses the text; on a malformed line returns false with "script:LINE: reason" in error.
    static bool parse(const std::string& text, AutomationScript& out, std::string& error);
    // Refuses what is not a regular file (a directory, /dev/zero) and files over kMaxFileBytes.
    static bool load(const std::string& path, AutomationScript& out, std::string& error);
    // The same on the file's first kHeadBytes only, cut after its last whole line: the notes and the scene
    // a list of replays shows, without reading the whole ride.
    static bool loadHead(const std::string& path, AutomationScript& out, std::string& error);
    static constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
    static constexpr size_t kHeadBytes = 64 * 1024;
    static constexpr std::int64_t kMaxFrameMicros = 3600'000'000;  // a frame the window sat still through
    static constexpr size_t kFramesPerLine = 20;
    std::string write() const;
    static std::string commandText(const ScriptCommand& c);
};

}  // namespace velk
