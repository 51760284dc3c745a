#pragma once
// The synthesised instruments of the music: each renders one note, tail included, as mono samples.
#include <functional>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

struct NoteEvent {
    double hz = 440.0;
    double hold = 0.25;  // seconds the note is held; the release rings on after it
    float velocity = 1.0f;
};

using Instrument = std::function<std::vector<float>(const NoteEvent&, Rng&)>;

namespace instruments {

// drums (the pitch is ignored)
std::vector<float> kick(const NoteEvent& n, Rng& rng);
std::vector<float> snare(const NoteEvent& n, Rng& rng);
std::vector<float> hat(const NoteEvent& n, Rng& rng);
std::vector<float> openHat(const NoteEvent& n, Rng& rng);
std::vector<float> shaker(const NoteEvent& n, Rng& rng);
std::vector<float> rim(const NoteEvent& n, Rng& rng);

// pitched
std::vector<float> chipBass(const NoteEvent& n, Rng& rng);
std::vector<float> synthBass(const NoteEvent& n, Rng& rng);
std::vector<float> subBass(const NoteEvent& n, Rng& rng);
std::vector<float> chipLead(const NoteEvent& n, Rng& rng);
std::vector<float> sawLead(const NoteEvent& n, Rng& rng);
std::vector<float> pad(const NoteEvent& n, Rng& rng);
std::vector<float> electricPiano(const NoteEvent& n, Rng& rng);
std::vector<float> pluck(const NoteEvent& n, Rng& rng);
std::vector<float> marimba(const NoteEvent& n, Rng& rng);
std::vector<float> bell(const NoteEvent& n, Rng& rng);
std::vector<float> flute(const NoteEvent& n, Rng& rng);

}  // namespace instruments
}  // namespace soundgen
