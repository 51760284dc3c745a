#pragma once
// A step sequencer for the music loops: tracks of text patterns played by instruments into a stereo loop.
#include <string>
#include <vector>

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/Signal.h"

namespace soundgen {

struct Track {
    Instrument instrument;
    // One token per step: a note ("C4", "F#3", "Bb2"), a chord ("A3+C4+E4"), "-" holds the last note,
    // "." rests, and for drums "x" a hit, "X" an accent, "o" a ghost. "|" marks bars and is skipped.
    // A pattern shorter than the song repeats.
    std::string pattern;
    double stepBeats = 0.25;
    float gain = 1.0f;
    float pan = 0.0f;
    float reverb = 0.15f;  // send levels
    float echo = 0.0f;
};

struct Song {
    std::string name;
    double bpm = 120.0;
    int bars = 4;
    int beatsPerBar = 4;
    float swing = 0.0f;  // odd steps are late by this fraction of a step
    std::vector<Track> tracks;
    float roomSize = 0.6f;
    float damping = 0.45f;
    float reverbWet = 1.0f;
    double echoBeats = 0.75;
    float echoFeedback = 0.35f;
    float rmsDb = -16.0f;
    unsigned seed = 1;
    bool mono = false;  // mixed down after the effects
};

// Throws std::runtime_error naming the song and track when a pattern does not parse or fit.
Signal renderSong(const Song& song);

}  // namespace soundgen
