#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/Instruments.h"

namespace soundgen {
namespace {

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

std::size_t frameOf(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// A brass-like voice for the jingles: two detuned pulses through a filter that opens with the attack.
std::vector<float> brass(double hz, double hold, float velocity) {
    const double release = 0.15;
    std::vector<float> out(frameOf(hold + release) + 1, 0.0f);
    double p1 = 0.0, p2 = 0.5;
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double v = std::pow(2.0, std::min(1.0, t / 0.3) * 0.15 * std::sin(kTwoPi * 5.5 * t) / 12.0);
        const double dt1 = hz * v / kRate, dt2 = hz * v * 1.004 / kRate;
        p1 += dt1;
        p1 -= std::floor(p1);
        p2 += dt2;
        p2 -= std::floor(p2);
        if (i % 16 == 0)
            lp.set(hz * (1.5 + 5.0 * std::min(1.0, t / 0.04) * (0.5 + 0.5 * std::exp(-t / 0.3))), 0.8);
        const float raw = 0.5f * (pulse(p1, dt1, 0.4) + saw(p2, dt2));
        out[i] = velocity * lp.process(raw) * adsr(t, hold, 0.02, 0.25, 0.75f, release);
    }
    return out;
}

Signal withRoom(Signal dry, float wet) {
    Signal out = dry;
    addReverb(out, dry, 0.5f, 0.5f, wet, false);
    return out;
}

}  // namespace

Signal engineLoop() {
    constexpr int kCycles = 110;  // 55 Hz firing over 2 s
    constexpr double kSeconds = 2.0;
    const double f0 = kCycles / kSeconds;
    Signal s(kSeconds, 1);
    const std::size_t n = s.frames();
    Rng rng(7);
    float gain[kCycles];
    float bright[kCycles];
    for (int k = 0; k < kCycles; ++k) {
        // every other stroke a little weaker gives the uneven beat of a twin
        gain[k] = (k % 2 == 0 ? 1.0f : 0.82f) * rng.range(0.9f, 1.0f);
        bright[k] = rng.range(0.75f, 1.0f);
    }
    std::vector<float> hiss(n);
    for (std::size_t i = 0; i < n; ++i) hiss[i] = rng.bipolar();
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = f0 * timeOf(i);
        const int k = static_cast<int>(phase) % kCycles;
        const double u = phase - std::floor(phase);
        // each firing is a decaying pressure pulse; harmonics of the cycle keep the loop periodic
        const double pulseEnv = std::exp(-5.0 * u);
        // a phone speaker plays little below 300 Hz: the exhaust's rasp in the partials from the 7th up
        // (385 Hz to 1.2 kHz) carries the motor there, the fundamental and the hum give it body elsewhere
        const double b = bright[k];
        const double burst =
            pulseEnv * (0.4 * std::sin(kTwoPi * u) + 0.5 * b * std::sin(kTwoPi * 3.0 * u) +
                        0.9 * b * std::sin(kTwoPi * 7.0 * u) + 0.8 * b * std::sin(kTwoPi * 9.0 * u) +
                        0.7 * b * std::sin(kTwoPi * 12.0 * u) + 0.5 * b * std::sin(kTwoPi * 16.0 * u) +
                        0.3 * b * std::sin(kTwoPi * 22.0 * u));
        const double hum = 0.12 * std::sin(kTwoPi * phase) + 0.1 * std::sin(kTwoPi * 2.0 * phase);
        s.samples[i] = static_cast<float>(gain[k] * (burst + hum));
        hiss[i] *= static_cast<float>(std::exp(-9.0 * u));
    }
    loopFilter(hiss, 1400.0, 0.7, 1);
    for (std::size_t i = 0; i < n; ++i) s.samples[i] += 1.2f * hiss[i];
    loopFilter(s.samples, 3500.0, 0.6, 0);
    removeDc(s);
    master(s, -15.0f);
    return s;
}

Signal click() {
    Signal s(0.045, 1);
    Rng rng(101);
    Svf band;
    band.set(4000.0, 1.5);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = timeOf(i);
        band.process(rng.bipolar());
        const double tone = 0.8 * std::sin(kTwoPi * 2100.0 * t) * decay(t, 0.03) +
                            0.5 * std::sin(kTwoPi * 950.0 * t) * decay(t, 0.04);
        s.samples[i] =
            static_cast<float>(tone + 0.6 * band.bp * decay(t, 0.006)) * std::min(1.0f, float(t / 0.0005));
    }
    fadeEdges(s, 0.0, 0.004);
    normalizePeak(s, -6.0f);
    return s;
}

Signal coin() {
    // two quick rising square notes
    Signal s(0.42, 1);
    const double split = 0.075;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = timeOf(i);
        const double hz = t < split ? noteHz(83) : noteHz(88);  // B5 then E6
        const double dt = hz / kRate;
        phase += dt;
        phase -= std::floor(phase);
        const float env = t < split ? 1.0f : decay(t - split, 0.33);
        s.samples[i] = pulse(phase, dt, 0.5) * env;
    }
    Signal room = withRoom(s, 0.6f);
    fadeEdges(room, 0.001, 0.02);
    normalizePeak(room, -5.0f);
    return room;
}

Signal obstacleHit() {
    Signal s(0.75, 1);
    Rng rng(202);
    Svf crashFilter;
    const double partials[4] = {523.0, 1187.0, 1871.0, 2953.0};
    double thumpPhase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = timeOf(i);
        thumpPhase += (40.0 + 80.0 * std::exp(-t / 0.05)) / kRate;
        const double thump = std::sin(kTwoPi * thumpPhase) * decay(t, 0.35);
        if (i % 16 == 0) crashFilter.set(600.0 + 4000.0 * std::exp(-t / 0.08), 0.7);
        const double crash = crashFilter.process(rng.bipolar()) * decay(t, 0.4);
        double clank = 0.0;
        for (int k = 0; k < 4; ++k) clank += std::sin(kTwoPi * partials[k] * t) * decay(t, 0.25 - 0.04 * k);
        s.samples[i] = static_cast<float>(1.0 * thump + 0.9 * crash + 0.18 * clank);
    }
    fadeEdges(s, 0.0005, 0.05);
    normalizePeak(s, -2.0f);
    return s;
}

Signal playerDeath() {
    // a falling whistle that lands on a low wobble
    Signal s(1.1, 1);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const double t = timeOf(i);
        const double fall = std::min(1.0, t / 0.7);
        double hz = 880.0 * std::pow(2.0, -2.5 * fall * fall);
        if (t > 0.7) hz *= std::pow(2.0, 0.4 * std::sin(kTwoPi * 7.0 * (t - 0.7)) / 12.0);
        const double dt = hz / kRate;
        phase += dt;
        phase -= std::floor(phase);
        const float tone =
            0.6f * static_cast<float>(std::sin(kTwoPi * phase)) + 0.25f * pulse(phase, dt, 0.3);
        const float env =
            static_cast<float>(std::min(1.0, t / 0.01)) * (t < 0.7 ? 1.0f : decay(t - 0.7, 0.45));
        s.samples[i] = tone * env;
    }
    Signal room = withRoom(s, 0.4f);
    fadeEdges(room, 0.0, 0.05);
    normalizePeak(room, -4.0f);
    return room;
}

Signal gameComplete() {
    // rising fanfare to a held major chord, with a bell on top
    Signal s(2.1, 1);
    const int run[3] = {72, 76, 79};  // C5 E5 G5
    for (int k = 0; k < 3; ++k)
        s.addMono(brass(noteHz(run[k]), 0.1, 0.8f), frameOf(0.12 * k), 1.0f, 0.0f, false);
    for (int note : {72, 76, 79, 84})
        s.addMono(brass(noteHz(note), 0.95, 0.5f), frameOf(0.36), 1.0f, 0.0f, false);
    Rng rng(303);
    s.addMono(instruments::bell({noteHz(96), 0.1, 0.6f}, rng), frameOf(0.36), 1.0f, 0.0f, false);
    Signal room = withRoom(s, 0.5f);
    fadeEdges(room, 0.0, 0.2);
    normalizePeak(room, -3.0f);
    return room;
}

Signal gameOver() {
    // four falling notes, the last one long and sinking into a low minor chord
    Signal s(2.6, 1);
    const int notes[4] = {67, 66, 65, 64};  // G4 F#4 F4 E4
    for (int k = 0; k < 4; ++k) {
        const double hold = k < 3 ? 0.26 : 1.1;
        s.addMono(brass(noteHz(notes[k]), hold, 0.7f), frameOf(0.32 * k), 1.0f, 0.0f, false);
    }
    for (int note : {40, 47, 52, 55})
        s.addMono(brass(noteHz(note), 1.0, 0.3f), frameOf(0.96), 1.0f, 0.0f, false);
    Signal room = withRoom(s, 0.5f);
    fadeEdges(room, 0.0, 0.3);
    normalizePeak(room, -3.0f);
    return room;
}

Signal gameEnd() {
    // a quick upward bell arpeggio that rings out: the score card opening
    Signal s(1.9, 1);
    Rng rng(404);
    const int notes[4] = {79, 83, 86, 91};  // G5 B5 D6 G6
    for (int k = 0; k < 4; ++k)
        s.addMono(instruments::bell({noteHz(notes[k]), 0.1, 0.7f}, rng), frameOf(0.07 * k), 1.0f, 0.0f,
                  false);
    s.addMono(instruments::marimba({noteHz(55), 0.2, 0.8f}, rng), 0, 1.0f, 0.0f, false);
    Signal room = withRoom(s, 0.5f);
    fadeEdges(room, 0.0, 0.25);
    normalizePeak(room, -4.0f);
    return room;
}

}  // namespace soundgen
