/*
 * Renders a note or drum hit into its own mono buffer, computing it sample by sample from
 * oscillators, noise and filters, then shaping it with an envelope and scaling it by velocity.
 * Drums, marimba and bell have fixed lengths. The held instruments last for the hold plus a
 * release, except that the plucked string has a minimum length. Oscillator phase and filter state
 * are local to the call, so notes can overlap freely in a mix. What carries over between calls is
 * the random generator, so the order of calls decides the noise a note gets.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen::instruments {
namespace {

// Truncates to whole samples and adds one, so a zero length still gives a sample; 1.0 s gives
// 44101. The length must not be negative, because it is converted to an unsigned size.
std::vector<float> sized(double seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate) + 1, 0.0f);
}

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Slow vibrato that sets in after the attack, as a player would add it.
double vibrato(double t, double delay, double depthSemis, double rate) {
    // Rises from 0 at `delay` to 1 a fifth of a second later. With a delay of 0.18 the pitch is
    // steady until 0.18 s and swings fully from 0.38 s.
    const double fade = std::clamp((t - delay) / 0.2, 0.0, 1.0);
    // Dividing semitones by 12 gives octaves, so a depth of 0.25 moves the pitch by at most about
    // 1.5 % either way.
    return std::pow(2.0, fade * depthSemis * std::sin(kTwoPi * rate * t) / 12.0);
}

}  // namespace

std::vector<float> kick(const NoteEvent& n, Rng&) {
    auto out = sized(0.45);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch drops from 155 Hz at the start towards 45 Hz, passing about 85 Hz after 35 ms.
        const double hz = 45.0 + 110.0 * std::exp(-t / 0.035);
        // The frequency changes all the time, so its steps are summed; sin(2π · hz · t) would bend
        // the pitch wrongly.
        phase += hz / kRate;
        const float body = static_cast<float>(std::sin(kTwoPi * phase)) * decay(t, 0.42);
        const float click = static_cast<float>(std::sin(kTwoPi * 1800.0 * t)) * decay(t, 0.012);
        out[i] = n.velocity * (body + 0.25f * click);
    }
    return out;
}

std::vector<float> snare(const NoteEvent& n, Rng& rng) {
    auto out = sized(0.3);
    Svf band;
    // The noise is centred near 3200 Hz, well above the two drum tones, and is given the longer
    // decay so that it outlasts them.
    band.set(3200.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const float tone =
            static_cast<float>(std::sin(kTwoPi * 185.0 * t) + 0.5 * std::sin(kTwoPi * 330.0 * t));
        // Advances the filter by one sample, after which its band output is read from `bp`; the
        // call has to come before that read.
        band.process(rng.bipolar());
        out[i] = n.velocity * (0.55f * tone * decay(t, 0.09) + 1.3f * band.bp * decay(t, 0.24));
    }
    return out;
}

// Shared body of both hats. `t60` sets the decay and, with 10 ms added, the buffer length, so an
// open hat differs from a closed one by this number alone.
static std::vector<float> metalNoise(const NoteEvent& n, Rng& rng, double t60) {
    auto out = sized(t60 + 0.01);
    Svf high;
    high.set(7500.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        high.process(rng.bipolar());
        out[i] = n.velocity * 0.8f * high.hp * decay(timeOf(i), t60);
    }
    return out;
}

std::vector<float> hat(const NoteEvent& n, Rng& rng) {
    return metalNoise(n, rng, 0.06);
}
std::vector<float> openHat(const NoteEvent& n, Rng& rng) {
    return metalNoise(n, rng, 0.35);
}

std::vector<float> shaker(const NoteEvent& n, Rng& rng) {
    auto out = sized(0.12);
    Svf band;
    band.set(6000.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        band.process(rng.bipolar());
        // A 12 ms linear rise softens the onset into a swish: the gain factor is 0 at the first
        // sample and one half at 6 ms.
        const float env = static_cast<float>(std::min(1.0, t / 0.012)) * decay(t, 0.1);
        out[i] = n.velocity * 0.9f * band.bp * env;
    }
    return out;
}

std::vector<float> rim(const NoteEvent& n, Rng&) {
    auto out = sized(0.08);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Both frequencies are constant, so time can be multiplied in directly without a running
        // phase.
        out[i] = n.velocity * 0.6f *
                 static_cast<float>(std::sin(kTwoPi * 1650.0 * t) + 0.6 * std::sin(kTwoPi * 2470.0 * t)) *
                 decay(t, 0.05);
    }
    return out;
}

std::vector<float> chipBass(const NoteEvent& n, Rng&) {
    const double release = 0.04;
    // The release counts in the buffer length and again in the envelope, so the two must change
    // together or the tail gets cut off.
    auto out = sized(n.hold + release);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += n.hz / kRate;
        // Keeps the phase within one cycle, from 0 up to 1, before it goes to the waveform
        // function.
        phase -= std::floor(phase);
        out[i] = n.velocity * 0.9f * triangle(phase) * adsr(t, n.hold, 0.004, 0.1, 0.8f, release);
    }
    return out;
}

std::vector<float> synthBass(const NoteEvent& n, Rng&) {
    const double release = 0.08;
    auto out = sized(n.hold + release);
    // The second saw starts 0.3 of a cycle ahead and runs 0.6 % sharp, so the pair drifts in and
    // out of step. At 82.4 Hz that is about one beat in two seconds.
    double p1 = 0.0, p2 = 0.3;
    Svf lp;
    const double dt = n.hz / kRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        p1 += dt;
        p1 -= std::floor(p1);
        p2 += dt * 1.006;
        p2 -= std::floor(p2);
        // The cutoff falls from 12 times the pitch towards twice the pitch, for example from 989
        // Hz to 165 Hz on an 82.4 Hz note. Updating it every 16 samples, about 0.36 ms, saves
        // work, and index 0 qualifies, so the filter is set before its first use.
        if (i % 16 == 0) lp.set(n.hz * (2.0 + 10.0 * std::exp(-t / 0.09)), 1.1);
        const float raw = 0.5f * (saw(p1, dt) + saw(p2, dt * 1.006));
        // The sine shares the first saw's phase, so the low end stays locked to it while the
        // second saw drifts.
        const float sub = static_cast<float>(std::sin(kTwoPi * p1));
        out[i] =
            n.velocity * (0.75f * lp.process(raw) + 0.45f * sub) * adsr(t, n.hold, 0.003, 0.2, 0.7f, release);
    }
    return out;
}

std::vector<float> subBass(const NoteEvent& n, Rng&) {
    const double release = 0.12;
    auto out = sized(n.hold + release);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += n.hz / kRate;
        const double s = std::sin(kTwoPi * phase);
        // The cubed term adds a faint third harmonic, 0.0375 of full scale, and raises the peak to
        // 1.15.
        out[i] =
            n.velocity * static_cast<float>(s + 0.15 * s * s * s) * adsr(t, n.hold, 0.01, 0.3, 0.8f, release);
    }
    return out;
}

std::vector<float> chipLead(const NoteEvent& n, Rng&) {
    const double release = 0.06;
    auto out = sized(n.hold + release);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The step includes the vibrato, and the same value advances the phase and goes to the
        // pulse, so the two agree on the current pitch.
        const double dt = n.hz * vibrato(t, 0.18, 0.25, 5.5) / kRate;
        phase += dt;
        phase -= std::floor(phase);
        out[i] = n.velocity * 0.45f * pulse(phase, dt, 0.25) * adsr(t, n.hold, 0.005, 0.15, 0.7f, release);
    }
    return out;
}

std::vector<float> sawLead(const NoteEvent& n, Rng&) {
    const double release = 0.2;
    auto out = sized(n.hold + release);
    // Starting the saws a third of a cycle apart keeps their jumps from piling up on the first
    // samples.
    double p[3] = {0.0, 0.33, 0.67};
    const double detune[3] = {1.0, 1.005, 0.995};
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // One vibrato value serves the three voices, so they bend together and keep their detuning
        // ratios.
        const double v = vibrato(t, 0.25, 0.2, 5.0);
        float raw = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const double dt = n.hz * v * detune[k] / kRate;
            p[k] += dt;
            p[k] -= std::floor(p[k]);
            raw += saw(p[k], dt);
        }
        // The filter closes from 8 times the pitch towards 3 times. The 9000 Hz cap matters at the
        // onset for notes above 1125 Hz.
        if (i % 16 == 0) lp.set(std::min(9000.0, n.hz * (3.0 + 5.0 * std::exp(-t / 0.25))), 0.9);
        out[i] = n.velocity * 0.3f * lp.process(raw) * adsr(t, n.hold, 0.01, 0.3, 0.75f, release);
    }
    return out;
}

std::vector<float> pad(const NoteEvent& n, Rng& rng) {
    const double release = 0.9;
    auto out = sized(n.hold + release);
    double p[4];
    const double detune[4] = {1.0, 1.0042, 0.9961, 2.001};
    // Random starting phases give the notes of a chord different beating. This takes four draws
    // from the shared generator per note.
    for (double& v : p) v = rng.uniform();
    Svf lp;
    // The cutoff is fixed for the note at five times its pitch, and reaches its 2400 Hz ceiling at
    // 480 Hz.
    lp.set(std::min(2400.0, n.hz * 5.0), 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        float raw = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const double dt = n.hz * detune[k] / kRate;
            p[k] += dt;
            p[k] -= std::floor(p[k]);
            // The fourth voice sits about an octave up and is held to 0.35, adding air without
            // sounding like a separate note.
            raw += (k == 3 ? 0.35f : 1.0f) * saw(p[k], dt);
        }
        out[i] = n.velocity * 0.22f * lp.process(raw) * adsr(t, n.hold, 0.35, 0.5, 0.8f, release);
    }
    return out;
}

std::vector<float> electricPiano(const NoteEvent& n, Rng&) {
    const double release = 0.35;
    auto out = sized(n.hold + release);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // two-operator FM: a 1:1 modulator whose index falls gives the soft bark, a high partial the tine
        const double index = 0.2 + 1.6 * std::exp(-t / 0.12);
        const double mod = index * std::sin(kTwoPi * n.hz * t);
        const double tine = 0.12 * std::sin(kTwoPi * n.hz * 14.0 * t) * std::exp(-t / 0.02);
        // The extra decay keeps a long held note dying away instead of resting at the sustain
        // level.
        const float env = adsr(t, n.hold, 0.002, 1.6, 0.25f, release) * decay(t, 3.0);
        out[i] = n.velocity * 0.5f * static_cast<float>(std::sin(kTwoPi * n.hz * t + mod) + tine) * env;
    }
    return out;
}

std::vector<float> pluck(const NoteEvent& n, Rng& rng) {
    // plucked string: a noise burst circulating in a delay line one period long, a little darker each trip
    const double release = 0.08;
    // Short notes still ring for 0.6 s before the release, so a quick arpeggio overlaps itself.
    const double ring = std::max(n.hold, 0.6) + release;
    auto out = sized(ring);
    const double period = kRate / n.hz;
    // the averaging filter delays half a sample and the allpass supplies the fraction
    const auto len = static_cast<std::size_t>(period - 0.5);
    // At 440 Hz the period is 100.227 samples: 99 in the line, 0.5 from the averaging and 0.727
    // left for the allpass, which makes `c` about 0.158. The line needs at least one slot, so the
    // pitch must not exceed 29400 Hz.
    const double frac = period - 0.5 - static_cast<double>(len);
    const float c = static_cast<float>((1.0 - frac) / (1.0 + frac));
    std::vector<float> line(len, 0.0f);
    OnePole soft;
    soft.set(std::min(7000.0, n.hz * 8.0));
    for (auto& v : line) v = soft.lowpass(rng.bipolar());
    // One trip round the line takes a period, so 2 · hz trips last two seconds and multiply to
    // 0.001. At 440 Hz the factor is about 0.992.
    const float damping = static_cast<float>(std::pow(0.001, 1.0 / (2.0 * n.hz)));  // about 2 s to fade
    float last = 0.0f, apIn = 0.0f, apOut = 0.0f;
    std::size_t k = 0;
    const double releaseStart = ring - release;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const float y = line[k];
        const float avg = 0.5f * (y + last) * damping;
        last = y;
        // Uses the allpass input and output of the previous sample, so `apIn` may be replaced only
        // after this line. Slot `k` was read into `y` before being overwritten.
        apOut = c * avg + apIn - c * apOut;
        apIn = avg;
        line[k] = apOut;
        if (++k == len) k = 0;
        const float env = t < releaseStart ? 1.0f : static_cast<float>(1.0 - (t - releaseStart) / release);
        out[i] = n.velocity * 0.7f * y * env;
    }
    return out;
}

std::vector<float> marimba(const NoteEvent& n, Rng&) {
    auto out = sized(1.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The upper partials are not whole multiples of the pitch and fade much sooner, leaving a
        // nearly pure tone after the knock. The note's hold is ignored.
        const double v = std::sin(kTwoPi * n.hz * t) * decay(t, 0.9) +
                         0.35 * std::sin(kTwoPi * n.hz * 3.93 * t) * decay(t, 0.18) +
                         0.12 * std::sin(kTwoPi * n.hz * 9.2 * t) * decay(t, 0.05);
        const double attack = std::min(1.0, t / 0.0015);
        out[i] = n.velocity * 0.55f * static_cast<float>(v * attack);
    }
    return out;
}

std::vector<float> bell(const NoteEvent& n, Rng&) {
    auto out = sized(2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // FM with an inharmonic 3.5 ratio gives the metallic partials of a small bell
        const double index = 2.2 * std::exp(-t / 0.5);
        const double mod = index * std::sin(kTwoPi * n.hz * 3.5 * t);
        const double attack = std::min(1.0, t / 0.002);
        out[i] = n.velocity * 0.35f * static_cast<float>(std::sin(kTwoPi * n.hz * t + mod) * attack) *
                 decay(t, 1.9);
    }
    return out;
}

std::vector<float> flute(const NoteEvent& n, Rng& rng) {
    const double release = 0.12;
    auto out = sized(n.hold + release);
    double phase = 0.0;
    Svf breath;
    // The breath noise is tuned to twice the written pitch and stays there while the tone wavers.
    breath.set(n.hz * 2.0, 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += n.hz * vibrato(t, 0.2, 0.3, 5.2) / kRate;
        // The harmonics are multiples of one phase, so vibrato moves them together. The phase
        // needs no wrapping since a sine repeats by itself.
        const double tone = std::sin(kTwoPi * phase) + 0.2 * std::sin(2.0 * kTwoPi * phase) +
                            0.06 * std::sin(3.0 * kTwoPi * phase);
        breath.process(rng.bipolar());
        const float env = adsr(t, n.hold, 0.05, 0.2, 0.85f, release);
        out[i] = n.velocity * 0.45f * (static_cast<float>(tone) + 0.25f * breath.bp) * env;
    }
    return out;
}

}  // namespace soundgen::instruments
