/*
 * Builds three eight-second mono loops out of filtered noise, with chirps laid over two of them.
 * Each builder seeds its own generator, draws noise beds from it and filters them in two passes so
 * the filter state at the end carries into the start. It then mixes the beds under slow periodic
 * gains, removes the mean and sets the loudness last. Draws from one generator depend on their
 * order, so an extra draw changes what follows it in that builder.
 */
#include "tools/soundgen/Ambience.h"

#include <cmath>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace soundgen {
namespace {

// Sets both the signal length and the period of the modulators. A steady tone must also fit a
// whole number of cycles into it: 3150 Hz gives 25200 cycles in 8 s.
constexpr double kLoopSeconds = 8.0;

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

std::vector<float> noise(std::size_t n, Rng& rng) {
    std::vector<float> v(n);
    for (auto& x : v) x = rng.bipolar();
    return v;
}

// A slow wobble in 0 … 1 made of whole cycles of the loop, so it is periodic with it.
double drift(double t, int c1, int c2, double phase) {
    // One cycle per loop, so c1 and c2 count cycles and must stay whole numbers. The weights 0.3
    // and 0.2 around 0.5 keep the result within 0 and 1.
    const double w = kTwoPi / kLoopSeconds;
    return 0.5 + 0.3 * std::sin(w * c1 * t + phase) + 0.2 * std::sin(w * c2 * t + 2.1 * phase);
}

// A band-pass whose centre moves with the loop; two passes so the end flows into the start.
void sweptBand(std::vector<float>& x, double lo, double hi, double q, int c1, int c2, double phase) {
    Svf f;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The coefficients are refreshed every 32 samples to save work. Index 0 also hits this
            // test, so the filter is set before its first sample.
            if (i % 32 == 0) f.set(lo + (hi - lo) * drift(timeOf(i), c1, c2, phase), q);
            f.process(x[i]);
            // The first pass only settles the filter and leaves x alone, so the second pass still
            // reads the unfiltered input.
            if (pass == 1) x[i] = f.bp;
        }
    }
}

void chirp(Signal& s, double start, double dur, double f1, double f2, float gain) {
    std::vector<float> v(static_cast<std::size_t>(dur * kRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double u = static_cast<double>(i) / v.size();
        // Summing the frequency step by step keeps the phase continuous while the pitch slides;
        // the half-sine envelope brings both ends close to zero, so there is no click.
        phase += (f1 + (f2 - f1) * u) / kRate;
        v[i] = static_cast<float>(std::sin(kTwoPi * phase) * std::sin(kPi * u));
    }
    s.addMono(v, static_cast<std::size_t>(start * kRate), gain, 0.0f, true);
}

}  // namespace

Signal airportAmbience() {
    Signal s(kLoopSeconds, 1);
    const std::size_t n = s.frames();
    Rng rng(501);
    auto rumble = noise(n, rng);
    loopFilter(rumble, 90.0, 0.7, 0);
    loopFilter(rumble, 140.0, 0.7, 0);
    auto roar = noise(n, rng);
    sweptBand(roar, 700.0, 1500.0, 0.9, 1, 2, 0.3);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        // a distant jet turning on the apron: one swell per loop, its whine rising and falling with it
        const double swell = std::pow(std::sin(kPi * t / kLoopSeconds), 2.0);
        const double whine = std::sin(kTwoPi * 3150.0 * t + 0.6 * std::sin(kTwoPi * t / kLoopSeconds)) +
                             0.4 * std::sin(kTwoPi * 6300.0 * t);
        // The roar's weight runs from 0.3 at the loop's ends to 1.2 at 4 s, where swell reaches 1.
        s.samples[i] = static_cast<float>(6.0 * rumble[i] + (0.25 + 0.75 * swell) * 1.2 * roar[i] +
                                          0.012 * (0.3 + swell) * whine);
    }
    removeDc(s);
    master(s, -22.0f);
    return s;
}

Signal forestAmbience() {
    Signal s(kLoopSeconds, 1);
    const std::size_t n = s.frames();
    Rng rng(502);
    auto wind = noise(n, rng);
    sweptBand(wind, 350.0, 900.0, 0.8, 1, 3, 1.1);
    auto leaves = noise(n, rng);
    loopFilter(leaves, 3000.0, 0.7, 2);
    loopFilter(leaves, 9000.0, 0.7, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = timeOf(i);
        const double gust = drift(t, 2, 5, 0.7);
        // The wind's gain uses the same drift arguments as its filter sweep, so it grows louder as
        // its centre frequency rises.
        s.samples[i] =
            static_cast<float>((0.4 + 0.6 * drift(t, 1, 3, 1.1)) * wind[i] + 0.08 * gust * gust * leaves[i]);
    }
    // birds: a two-note whistler and a quick trill, at fixed places in the loop
    for (double at : {0.6, 4.9}) {
        chirp(s, at, 0.16, 2900.0, 3100.0, 0.05f);
        chirp(s, at + 0.22, 0.22, 2450.0, 2300.0, 0.05f);
    }
    for (double at : {2.4, 7.1}) {
        // uniform() stays below 1, so the cast yields 0, 1 or 2 and the trill has 5 to 7 notes.
        const int notes = 5 + static_cast<int>(rng.uniform() * 3.0f);
        for (int k = 0; k < notes; ++k) chirp(s, at + 0.07 * k, 0.05, 4200.0, 5200.0, 0.03f);
    }
    removeDc(s);
    master(s, -23.0f);
    return s;
}

Signal waterAmbience() {
    Signal s(kLoopSeconds, 1);
    const std::size_t n = s.frames();
    Rng rng(503);
    auto sea = noise(n, rng);
    Svf f;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = timeOf(i);
            // two waves a loop: the wash brightens as it breaks
            const double wave = std::pow(std::sin(kPi * 2.0 * t / kLoopSeconds), 2.0);
            // The cutoff moves between 250 and 1550 Hz, peaking at 2 s and 6 s along with the
            // loudness.
            if (i % 32 == 0) f.set(250.0 + 1300.0 * wave, 0.6);
            const float lp = f.process(sea[i]);
            if (pass == 1) s.samples[i] = static_cast<float>((0.25 + 0.75 * std::pow(wave, 1.5)) * lp);
        }
    }
    // small lapping bubbles
    for (int k = 0; k < 28; ++k) {
        const double at = rng.uniform() * kLoopSeconds;
        const double f1 = rng.range(450.0f, 700.0f);
        chirp(s, at, rng.range(0.015f, 0.035f), f1, f1 * rng.range(1.6f, 2.2f), rng.range(0.01f, 0.03f));
    }
    removeDc(s);
    master(s, -22.0f);
    return s;
}

}  // namespace soundgen
