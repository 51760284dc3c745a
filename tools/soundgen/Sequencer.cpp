/*
 * Turns a song description into a finished loop. Patterns are parsed into steps and repeated to
 * fill the loop, and sounding steps are rendered by the track's instrument and mixed into a dry
 * buffer and two effect sends. Tails wrap round to the start, then reverb, echo, an optional mono
 * fold, DC removal and mastering follow in that order. One generator seeded by the song drives
 * timing, velocity and instruments, so adding or moving a track changes the random details of
 * those after it.
 */
#include "tools/soundgen/Sequencer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tools/soundgen/Dsp.h"

namespace soundgen {
namespace {

struct Step {
    std::vector<int> notes;  // MIDI numbers; empty for a drum hit
    float velocity = 0.0f;   // 0 for a rest or a hold
    bool hold = false;
};

std::vector<Step> parse(const std::string& pattern, const std::string& where) {
    std::vector<Step> steps;
    std::istringstream in(pattern);
    std::string token;
    while (in >> token) {
        if (token == "|") continue;
        Step s;
        if (token == "-") {
            s.hold = true;
        } else if (token == ".") {
        } else if (token == "x" || token == "X" || token == "o") {
            s.velocity = token == "X" ? 1.2f : token == "o" ? 0.45f : 0.9f;
        } else {
            std::size_t start = 0;
            // Splits a chord at its plus signs: "A3+C4+E4" gives pieces at 0, 3 and 6, then
            // `start` becomes 9 and the loop ends. Using <= means an empty piece after a trailing
            // plus is also checked, not dropped.
            while (start <= token.size()) {
                std::size_t end = token.find('+', start);
                if (end == std::string::npos) end = token.size();
                const int note = noteNumber(token.c_str() + start, static_cast<int>(end - start));
                if (note < 0) throw std::runtime_error(where + ": bad token '" + token + "'");
                s.notes.push_back(note);
                start = end + 1;
            }
            s.velocity = 0.9f;
        }
        steps.push_back(s);
    }
    return steps;
}

}  // namespace

Signal renderSong(const Song& song) {
    const double beatSeconds = 60.0 / song.bpm;
    const double loopBeats = static_cast<double>(song.bars) * song.beatsPerBar;
    // Rounded, not truncated: 32 beats at 150 bpm last 12.8 s, which is 564480 frames.
    const auto frames = static_cast<std::size_t>(std::llround(loopBeats * beatSeconds * kRate));
    Signal dry = Signal::ofFrames(frames, 2);
    Signal reverbSend = Signal::ofFrames(frames, 2);
    Signal echoSend = Signal::ofFrames(frames, 2);
    Rng rng(song.seed);

    for (std::size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& track = song.tracks[ti];
        const std::string where = song.name + " track " + std::to_string(ti);
        const auto steps = parse(track.pattern, where);
        if (steps.empty()) throw std::runtime_error(where + ": empty pattern");
        const double patternBeats = static_cast<double>(steps.size()) * track.stepBeats;
        const double repeats = loopBeats / patternBeats;
        // The pattern must fit a whole number of times, with a tolerance for floating-point error.
        // Sixteen quarter-beat steps fit a 32-beat loop 8 times; twelve would need 10.67 and
        // throw.
        if (std::fabs(repeats - std::round(repeats)) > 1e-9)
            throw std::runtime_error(where + ": " + std::to_string(steps.size()) +
                                     " steps do not fill the loop");
        const auto total = static_cast<std::size_t>(std::llround(repeats)) * steps.size();

        for (std::size_t i = 0; i < total; ++i) {
            const Step& s = steps[i % steps.size()];
            if (s.velocity <= 0.0f) continue;
            // Counts the holds that follow, looking past the pattern's end into its next repeat,
            // and stops at one full pattern length.
            std::size_t held = 1;
            while (held < steps.size() && steps[(i + held) % steps.size()].hold) ++held;
            double beat = static_cast<double>(i) * track.stepBeats;
            // A swing of 0.22 on half-beat steps at 100 bpm delays the odd ones by 66 ms.
            if (i % 2 == 1) beat += song.swing * track.stepBeats;
            const double start = beat * beatSeconds + rng.range(0.0f, 0.003f);  // a player is never exact
            // Sounding for 92 % of its steps leaves a small gap before the next note.
            const double hold = static_cast<double>(held) * track.stepBeats * beatSeconds * 0.92;
            const float velocity = s.velocity * rng.range(0.92f, 1.0f);
            const auto frame = static_cast<std::size_t>(start * kRate) % frames;
            // A drum hit has no notes, so one dummy number sends it through the loop below once.
            const std::vector<int> drum = {69};
            for (int note : s.notes.empty() ? drum : s.notes) {
                NoteEvent ev{noteHz(note), hold, velocity};
                const auto sound = track.instrument(ev, rng);
                dry.addMono(sound, frame, track.gain, track.pan, true);
                if (track.reverb > 0.0f)
                    reverbSend.addMono(sound, frame, track.gain * track.reverb, track.pan, true);
                if (track.echo > 0.0f)
                    echoSend.addMono(sound, frame, track.gain * track.echo, track.pan, true);
            }
        }
    }
    addReverb(dry, reverbSend, song.roomSize, song.damping, song.reverbWet, true);
    addLoopEcho(dry, echoSend, song.echoBeats * beatSeconds, song.echoFeedback, 1.0f);
    if (song.mono) {
        Signal down = Signal::ofFrames(frames, 1);
        // Averaging keeps a centred sound at its level, as it has full gain on both sides.
        for (std::size_t f = 0; f < frames; ++f) down.at(f, 0) = 0.5f * (dry.at(f, 0) + dry.at(f, 1));
        dry = std::move(down);
    }
    removeDc(dry);
    master(dry, song.rmsDb);
    return dry;
}

}  // namespace soundgen
