#include "app/AutomationScript.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "app/EditorScript.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"

namespace velk {

namespace {

// Runs of white space count as one separator. A carriage return is white space too, so a line with
// Windows endings gives the same words.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream s(line);
    std::string w;
    while (s >> w) out.push_back(w);
    return out;
}

// The parse must reach the end of the string, so "1.5s" is refused rather than read as 1.5.
// from_chars accepts "inf" and "nan" without an error, hence the isfinite test. out may have been
// changed even when this returns false.
bool number(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Times and coordinates are kept as floats: a value past their range would be recorded as inf.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) &&
           std::fabs(out) <= FLT_MAX;
}

// A fraction, a leading plus sign or a value too large for int fails here; parse() then keeps such
// a pref value as text.
bool wholeNumber(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// What one word of a script line may hold: the line is split at white space and '#' starts a comment.
bool oneWord(const std::string& s) {
    // isspace is undefined for negative values, which the bytes of UTF-8 text have where char is
    // signed, so the cast is needed.
    return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) {
        return c == '#' || std::isspace(static_cast<unsigned char>(c));
    });
}

// A time reads back as the very same number, so a command lands on the frame it was recorded before.
std::string timeText(double v) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // That is at most 24 characters, so the buffer cannot run out. No terminating zero is written,
    // so the length comes from r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Ten significant digits are more than the nine a float needs to come back unchanged. A double is
// rounded: 1234.56789012 is written as 1234.56789.
std::string fmt(double v) {
    std::ostringstream s;
    s << std::setprecision(10) << v;
    return s.str();
}

}  // namespace

bool AutomationScript::parse(const std::string& text, AutomationScript& out, std::string& error) {
    out = {};
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    auto fail = [&](const std::string& why) {
        error = "script:" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        auto hash = raw.find('#');
        if (hash != std::string::npos) {
            auto note = words(raw.substr(hash + 1));
            if (note.size() >= 3 && note[0] == "replay" && raw.find_first_not_of(" \t") == hash) {
                std::string value = note[2];
                for (size_t i = 3; i < note.size(); ++i) value += " " + note[i];
                out.notes.emplace_back(note[1], value);
            }
        }
        auto w = words(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (w.empty()) continue;
        if (w[0] == "seed" || w[0] == "fps") {
            unsigned long long n = 0;
            if (w.size() != 2) return fail("'" + w[0] + "' takes one number");
            auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
            if (r.ec != std::errc() || r.ptr != w[1].data() + w[1].size())
                return fail("bad number '" + w[1] + "'");
            if (w[0] == "seed")
                out.seed = n;
            else if (n < 1 || n > 1000)
                return fail("fps must be 1 to 1000");
            else
                out.fps = static_cast<int>(n);
            continue;
        }
        if (w[0] == "frames") {
            if (w.size() < 2) return fail("'frames' takes microseconds");
            for (size_t i = 1; i < w.size(); ++i) {
                std::int64_t us = 0;
                auto r = std::from_chars(w[i].data(), w[i].data() + w[i].size(), us);
                if (r.ec != std::errc() || r.ptr != w[i].data() + w[i].size() || us < 1 ||
                    us > kMaxFrameMicros)
                    return fail("a frame is 1 to " + std::to_string(kMaxFrameMicros) +
                                " microseconds, not '" + w[i] + "'");
                out.frameMicros.push_back(us);
            }
            continue;
        }
        if (w[0] == "scene") {
            if (w.size() != 2) return fail("expected 'scene NAME'");
            out.scene = w[1];
            continue;
        }
        if (w[0] == "rider" || w[0] == "tutorial") {
            int n = 0;
            if (w.size() != 2 || !wholeNumber(w[1], n) || n < 0)
                return fail("'" + w[0] + "' takes a whole number from 0");
            (w[0] == "rider" ? out.rider : out.tutorialsShown) = n;
            continue;
        }
        if (w[0] == "pref") {
            if (w.size() != 3) return fail("expected 'pref KEY VALUE'");
            Pref p;
            p.key = w[1];
            int n = 0;
            p.isInt = wholeNumber(w[2], n);
            p.intValue = p.isInt ? n : 0;
            if (!p.isInt) p.text = w[2];
            out.prefs.push_back(std::move(p));
            continue;
        }
        if (w[0] != "at") return fail("expected 'at T ...', got '" + w[0] + "'");
        if (w.size() < 3) return fail("incomplete command");
        ScriptCommand c{};
        c.line = lineNo;
        if (!number(w[1], c.time) || c.time < 0) return fail("bad time '" + w[1] + "'");
        if (c.time < last) return fail("time " + w[1] + " is earlier than the line before");
        last = c.time;
        const std::string& verb = w[2];
        auto need = [&](size_t n) { return w.size() == n; };
        auto xy = [&](size_t i) {
            double x, y;
            if (!number(w[i], x) || !number(w[i + 1], y)) return false;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        };
        if (verb == "key") {
            if (!need(5) || (w[3] != "down" && w[3] != "up"))
                return fail("expected 'key down NAME' or 'key up NAME'");
            c.kind = w[3] == "down" ? ScriptCommand::KeyDown : ScriptCommand::KeyUp;
            c.arg = w[4];
            // A misspelt key would leave the run going on without the press it was written for.
            if (!engine::keyFromName(c.arg)) return fail("unknown key '" + c.arg + "'");
        } else if (verb == "tap") {
            if (!need(5) || !xy(3)) return fail("expected 'tap X Y'");
            c.kind = ScriptCommand::Tap;
        } else if (verb == "pointer") {
            if (!need(6) || !xy(4)) return fail("expected 'pointer down|move|up X Y'");
            if (w[3] == "down")
                c.kind = ScriptCommand::PointerDown;
            else if (w[3] == "move")
                c.kind = ScriptCommand::PointerMove;
            else if (w[3] == "up")
                c.kind = ScriptCommand::PointerUp;
            else
                return fail("expected 'pointer down|move|up X Y'");
        } else if (verb == "touch") {
            const char* form = "expected 'touch down|move|up ID X Y' with ID 0 to 9";
            if (!need(7) || !xy(5) || w[4].size() != 1 || w[4][0] < '0' || w[4][0] > '9') return fail(form);
            c.finger = w[4][0] - '0';
            if (w[3] == "down")
                c.kind = ScriptCommand::TouchDown;
            else if (w[3] == "move")
                c.kind = ScriptCommand::TouchMove;
            else if (w[3] == "up")
                c.kind = ScriptCommand::TouchUp;
            else
                return fail(form);
        } else if (verb == "pad") {
            if (need(6) && w[3] == "button") {
                if (!engine::padButtonFromName(w[4])) return fail("unknown pad button '" + w[4] + "'");
                if (w[5] != "down" && w[5] != "up") return fail("expected 'pad button NAME down|up'");
                c.kind = w[5] == "down" ? ScriptCommand::PadButtonDown : ScriptCommand::PadButtonUp;
                c.arg = w[4];
            } else if (need(6) && w[3] == "axis") {
                double v = 0;
                if (!engine::padAxisFromName(w[4])) return fail("unknown pad axis '" + w[4] + "'");
                if (!number(w[5], v) || v < -1 || v > 1) return fail("a pad axis value is -1 to 1");
                c.kind = ScriptCommand::PadAxis;
                c.arg = w[4];
                c.x = static_cast<float>(v);
            } else {
                return fail("expected 'pad button NAME down|up' or 'pad axis NAME VALUE'");
            }
        } else if (verb == "click") {
            if (!need(4)) return fail("expected 'click NAME'");
            c.kind = ScriptCommand::Click;
            c.arg = w[3];
        } else if (verb == "ad") {
            if (!need(4) || (w[3] != "finish" && w[3] != "skip" && w[3] != "fail"))
                return fail("expected 'ad finish|skip|fail'");
            c.kind = ScriptCommand::Ad;
            c.arg = w[3];
        } else if (verb == "seek") {
            if (!need(4) || !number(w[3], c.seconds) || c.seconds < 0) return fail("expected 'seek SECONDS'");
            c.kind = ScriptCommand::Seek;
        } else if (verb == "dump") {
            if (!need(3)) return fail("'dump' takes nothing");
            c.kind = ScriptCommand::Dump;
        } else if (verb == "screenshot") {
            if (!need(4)) return fail("expected 'screenshot FILE'");
            c.kind = ScriptCommand::Screenshot;
            c.arg = w[3];
        } else if (verb == "editor") {
            std::vector<std::string> rest(w.begin() + 3, w.end());
            std::string why;
            if (!EditorScript::check(rest, why)) return fail(why);
            c.kind = ScriptCommand::Editor;
            for (const auto& word : rest) c.arg += (c.arg.empty() ? "" : " ") + word;
        } else if (verb == "quit") {
            if (!need(3)) return fail("'quit' takes nothing");
            c.kind = ScriptCommand::Quit;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.commands.push_back(c);
    }
    return true;
}

bool AutomationScript::Pref::writable() const {
    int n = 0;
    // A text of "42" gives false, because parse() would bring it back as an int, while "42.5"
    // passes. An int value needs only a good key.
    return oneWord(key) && (isInt || (oneWord(text) && !wholeNumber(text, n)));
}

namespace {

// The text of a regular file of at most kMaxFileBytes; with a head, at most that many bytes of it, cut
// after the last whole line.
bool readScript(const std::string& path, size_t head, std::string& text, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "script: '" + path + "' is not a regular file";
        return false;
    }
    const auto limit = AutomationScript::kMaxFileBytes;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > limit) {
        error = "script: '" + path + "' is larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "script: cannot read '" + path + "'";
        return false;
    }
    // One byte more than its size shows a file that grew past the limit while it was read.
    const size_t want = static_cast<size_t>(size) + 1;
    text.assign(head > 0 ? std::min(want, head) : want, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(f.gcount()));
    if (head > 0 && text.size() == head) {
        text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        return true;
    }
    if (text.size() > limit) {
        error = "script: '" + path + "' is larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
        return false;
    }
    return true;
}

}  // namespace

bool AutomationScript::load(const std::string& path, AutomationScript& out, std::string& error) {
    std::string text;
    return readScript(path, 0, text, error) && parse(text, out, error);
}

bool AutomationScript::loadHead(const std::string& path, AutomationScript& out, std::string& error) {
    std::string text;
    return readScript(path, kHeadBytes, text, error) && parse(text, out, error);
}

std::string AutomationScript::commandText(const ScriptCommand& c) {
    std::string at = "at " + timeText(c.time) + " ";
    switch (c.kind) {
        case ScriptCommand::KeyDown:
            return at + "key down " + c.arg;
        case ScriptCommand::KeyUp:
            return at + "key up " + c.arg;
        case ScriptCommand::Tap:
            return at + "tap " + fmt(c.x) + " " + fmt(c.y);
        case ScriptCommand::PointerDown:
            return at + "pointer down " + fmt(c.x) + " " + fmt(c.y);
        case ScriptCommand::PointerMove:
            return at + "pointer move " + fmt(c.x) + " " + fmt(c.y);
        case ScriptCommand::PointerUp:
            return at + "pointer up " + fmt(c.x) + " " + fmt(c.y);
        case ScriptCommand::TouchDown:
        case ScriptCommand::TouchMove:
        case ScriptCommand::TouchUp: {
            const char* what = c.kind == ScriptCommand::TouchDown   ? "down "
                               : c.kind == ScriptCommand::TouchMove ? "move "
                                                                    : "up ";
            return at + "touch " + what + std::to_string(c.finger) + " " + fmt(c.x) + " " + fmt(c.y);
        }
        case ScriptCommand::PadButtonDown:
            return at + "pad button " + c.arg + " down";
        case ScriptCommand::PadButtonUp:
            return at + "pad button " + c.arg + " up";
        case ScriptCommand::PadAxis:
            return at + "pad axis " + c.arg + " " + fmt(c.x);
        case ScriptCommand::Click:
            return at + "click " + c.arg;
        case ScriptCommand::Ad:
            return at + "ad " + c.arg;
        case ScriptCommand::Seek:
            return at + "seek " + fmt(c.seconds);
        case ScriptCommand::Dump:
            return at + "dump";
        case ScriptCommand::Screenshot:
            return at + "screenshot " + c.arg;
        case ScriptCommand::Quit:
            return at + "quit";
        case ScriptCommand::Editor:
            return at + "editor " + c.arg;
    }
    return at;
}

// When a key occurs twice, the first note wins. The pointer leads into notes, so it is good only
// until that vector changes or the script is destroyed.
const std::string* AutomationScript::note(const std::string& key) const {
    for (const auto& n : notes)
        if (n.first == key) return &n.second;
    return nullptr;
}

std::string AutomationScript::write() const {
    std::string s = "# recorded by velkmoto --record\n";
    for (const auto& [key, value] : notes) s += "# replay " + key + " " + value + "\n";
    if (seed) s += "seed " + std::to_string(*seed) + "\n";
    if (fps) s += "fps " + std::to_string(*fps) + "\n";
    if (scene) s += "scene " + *scene + "\n";
    if (rider) s += "rider " + std::to_string(*rider) + "\n";
    if (tutorialsShown) s += "tutorial " + std::to_string(*tutorialsShown) + "\n";
    for (const Pref& p : prefs)
        s += "pref " + p.key + " " + (p.isInt ? std::to_string(p.intValue) : p.text) + "\n";
    for (auto& c : commands) s += commandText(c) + "\n";
    for (size_t i = 0; i < frameMicros.size(); i += kFramesPerLine) {
        s += "frames";
        for (size_t j = i; j < std::min(frameMicros.size(), i + kFramesPerLine); ++j)
            s += " " + std::to_string(frameMicros[j]);
        s += "\n";
    }
    return s;
}

}  // namespace velk
