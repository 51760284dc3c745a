#pragma once
// Small signal-processing parts shared by the instruments, the effects and the mastering.
#include <cstdint>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Our own generator: std distributions differ between standard libraries, and the sounds must not.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    std::uint32_t next();
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

double noteHz(int midi);
// "A4", "C#5", "Bb3" to a MIDI note number; -1 when the text is not a note.
int noteNumber(const char* text, int length);

float dbToGain(float db);

// Band-limited oscillators; phase in cycles [0, 1), dt is the phase step per sample.
float polyBlep(double t, double dt);
float saw(double phase, double dt);
float pulse(double phase, double dt, double duty);
float triangle(double phase);

// Zero-delay state-variable filter.
class Svf {
  public:
    void set(double cutoffHz, double q);
    // Returns low-pass; band- and high-pass are left in bp and hp.
    float process(float x);
    float bp = 0.0f;
    float hp = 0.0f;

  private:
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePole {
  public:
    void set(double cutoffHz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

  private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// Exponential decay from 1 with the given time to fall by 60 dB.
float decay(double t, double t60);
// Attack-decay-sustain-release envelope of a note held for `hold` seconds.
float adsr(double t, double hold, double a, double d, float s, double r);

// Stereo room reverb in the classic comb-and-allpass form; run over a loop, its tail wraps around.
class Reverb {
  public:
    Reverb(float roomSize, float damping);
    void process(float inL, float inR, float& outL, float& outR);

  private:
    struct Comb {
        std::vector<float> buf;
        std::size_t i = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t i = 0;
    };
    float feedback_;
    float damp_;
    Comb combs_[2][8];
    Allpass allpasses_[2][4];
};

// Adds the reverb of `send` to `mix`. For a loop it runs twice and keeps the second, settled pass, so the
// tail of the end rings on into the start.
void addReverb(Signal& mix, const Signal& send, float roomSize, float damping, float wet, bool loop);
// Ping-pong echo over a loop, added to `mix`.
void addLoopEcho(Signal& mix, const Signal& send, double delaySeconds, float feedback, float wet);
// Filters a mono loop so that its end flows into its start (two passes, the second kept).
void loopFilter(std::vector<float>& x, double cutoffHz, double q, int mode);  // mode 0 lp, 1 bp, 2 hp
void removeDc(Signal& s);

// Scales to the target RMS, then rounds off peaks above -3 dBFS so nothing clips.
void master(Signal& s, float rmsDb);
// Scales so the peak sits at the given level.
void normalizePeak(Signal& s, float peakDb);
void fadeEdges(Signal& s, double inSeconds, double outSeconds);

}  // namespace soundgen
