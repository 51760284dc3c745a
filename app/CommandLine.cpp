#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "app/HelpTables.h"

namespace velk {

std::string usageText() {
    std::string text = "usage: velkmoto [options]\n";
    for (const OptionHelp& o : optionTable()) {
        std::string head = std::string("  ") + o.flag + (*o.value ? std::string(" ") + o.value : "");
        head.resize(std::max<size_t>(head.size() + 2, 22), ' ');
        std::string_view help = o.help;
        // Continuation lines of a long help line up under its first.
        for (size_t cut; (cut = help.find('\n')) != std::string_view::npos; help.remove_prefix(cut + 1)) {
            text += head + std::string(help.substr(0, cut)) + "\n";
            head.assign(head.size(), ' ');
        }
        text += head + std::string(help) + "\n";
    }
    return text;
}

namespace {

// Larger than any display or GL texture limit we meet; a bigger picture is a typo, not a wish.
constexpr long long kMaxPictureSide = 16384;

template <class T>
bool parseNumber(const std::string& s, T& out) {
    // The number must use up the whole string, so "12x", "+5" and an empty string fail, as does a
    // value too large for T.
    auto* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    bool widthGiven = false, heightGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Whole numbers in [lo, hi]: anything else (a sign, a fraction, an overflow) is refused, not wrapped.
        auto positive = [&](auto& out, long long lo, long long hi) {
            std::string v;
            if (!value(v)) return false;
            long long n = 0;
            if (!parseNumber(v, n) || n < lo || n > hi) {
                r.error = "bad value for " + a + ": '" + v + "' (" + std::to_string(lo) + " to " +
                          std::to_string(hi) + ")";
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--developer")
            o.developer = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--fullscreen" || a == "--windowed")
            o.fullscreen = a == "--fullscreen";
        else if (a == "--scene") {
            if (!value(v)) break;
            o.scene = v;
        } else if (a == "--save-dir") {
            if (!value(v)) break;
            o.saveDir = v;
        } else if (a == "--content") {
            if (!value(v)) break;
            o.contentDir = v;
        } else if (a == "--script") {
            if (!value(v)) break;
            o.script = v;
        } else if (a == "--record") {
            if (!value(v)) break;
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v)) break;
            o.replay = v;
        } else if (a == "--dump") {
            if (!value(v)) break;
            o.dump = v;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            o.screenshot = v;
        } else if (a == "--seed") {
            if (!value(v)) break;
            unsigned long long n;
            if (!parseNumber(v, n)) {
                r.error = "bad value for --seed: '" + v + "'";
                break;
            }
            o.seed = n;
        } else if (a == "--fps") {
            int n = 0;
            if (!positive(n, 0, 1000)) break;
            o.windowFps = n;
            if (n > 0) o.fps = n;
        } else if (a == "--frame-jitter") {
            int n = 0;
            if (!positive(n, 1, 90)) break;
            o.frameJitter = n;
        } else if (a == "--width") {
            if (!positive(o.width, 16, kMaxPictureSide)) break;
            widthGiven = true;
        } else if (a == "--height") {
            if (!positive(o.height, 16, kMaxPictureSide)) break;
            heightGiven = true;
        } else if (a == "--frames") {
            long long n;
            if (!positive(n, 1, std::numeric_limits<long long>::max())) break;
            o.frames = n;
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    if (r.error.empty() && widthGiven != heightGiven) r.error = "--width and --height go together";
    if (r.error.empty() && o.headless && o.windowFps == 0)
        r.error = "bad value for --fps: '0' (uncapped) is for a window run";
    if (r.error.empty() && o.frameJitter && !o.headless) r.error = "--frame-jitter is for a headless run";
    if (r.error.empty() && o.script && o.replay) r.error = "--script and --replay cannot be combined";
    if (r.error.empty() && o.fullscreen && o.headless)
        r.error = "--fullscreen and --windowed are for a window run";
    if (r.error.empty() && o.headless && !o.help && !o.version && !o.script && !o.replay && !o.frames)
        r.error = "a headless run needs --script, --replay or --frames, so that it ends";
    o.sizeGiven = widthGiven;
    return r;
}

}  // namespace velk
