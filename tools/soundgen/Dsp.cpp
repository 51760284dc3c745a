/*
 * Turns numbers into sound and shapes it: a random source, pitch conversion, oscillators, filters
 * and envelopes work sample by sample, while the later functions process whole signals in place.
 * Filters and reverb keep state between samples, so one object must see one stream in order. The
 * loop functions use that by running the same input twice and keeping the second pass. Callers
 * remove the mean before master, since an offset would count towards the RMS, and fade before
 * normalizePeak, so that the peak is measured on the faded signal.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace soundgen {

std::uint32_t Rng::next() {
    // PCG-style output of a 64-bit LCG
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    auto x = static_cast<std::uint32_t>(((state_ >> 18) ^ state_) >> 27);
    const auto rot = static_cast<std::uint32_t>(state_ >> 59);
    // The mask handles rot = 0: a shift by 32 would be undefined, but 32 & 31 is 0, which gives x
    // | x = x.
    return (x >> rot) | (x << ((32 - rot) & 31));
}

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Accepts a letter in either case, an optional # or b, and exactly one octave digit, reading no
// further than length. "C#5" gives 0 + 1 + 12 * 6 = 73, and "A4" gives 9 + 60 = 69, the 440 Hz
// reference in noteHz.
int noteNumber(const char* text, int length) {
    if (length < 2) return -1;
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = kSemis[letter - 'A'];
    int i = 1;
    if (text[i] == '#')
        n += 1, ++i;
    else if (text[i] == 'b')
        n -= 1, ++i;
    if (i != length - 1 || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    return n + 12 * (text[i] - '0' + 1);
}

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// A correction that is nonzero only within one sample step of the phase wrap. It rounds off a jump
// of height 2, going up to +1 just before the wrap and restarting from -1 just after it.
float polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

float saw(double phase, double dt) {
    // At phase 0 the raw value -1 becomes -1 - (-1) = 0, the middle of the jump.
    return static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
}

float pulse(double phase, double dt, double duty) {
    float v = phase < duty ? 1.0f : -1.0f;
    v += polyBlep(phase, dt);
    // Shifts the phase so that the falling edge lands on the wrap polyBlep expects: with duty 0.4,
    // phase 0.4 becomes 1.0 and then 0.
    double shifted = phase + (1.0 - duty);
    if (shifted >= 1.0) shifted -= 1.0;
    v -= polyBlep(shifted, dt);
    return v;
}

float triangle(double phase) {
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

void Svf::set(double cutoffHz, double q) {
    // The upper limit stays below half the sample rate, where tan would run off to infinity. Only
    // coefficients change here, so the cutoff can move while the filter is running.
    const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * fc / kRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Svf::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both integrator memories are updated only after v1 and v2 have been computed from the old
    // values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    bp = static_cast<float>(v1);
    hp = static_cast<float>(x - k_ * v1 - v2);
    return static_cast<float>(v2);
}

void OnePole::set(double cutoffHz) {
    a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / kRate));
}

float OnePole::lowpass(float x) {
    z_ += a_ * (x - z_);
    return z_;
}

float decay(double t, double t60) {
    // 6.9078 is ln 1000, so the value at t = t60 is 0.001, or -60 dB.
    return t < 0.0 ? 0.0f : static_cast<float>(std::exp(-6.9078 * t / t60));
}

float adsr(double t, double hold, double a, double d, float s, double r) {
    if (t < 0.0) return 0.0f;
    auto held = [&](double u) -> float {
        if (u < a) return static_cast<float>(u / a);
        u -= a;
        if (u < d) return static_cast<float>(1.0 - (1.0 - s) * (u / d));
        return s;
    };
    if (t < hold) return held(t);
    // Release starts from the level actually reached, so a note let go during its attack does not
    // jump: with a = 0.02 and hold = 0.01 it falls from 0.5. Zero a, d or r skips its division.
    const float level = held(hold);
    const double u = t - hold;
    return u >= r ? 0.0f : static_cast<float>(level * (1.0 - u / r) * (1.0 - u / r));
}

// A roomSize from 0 to 1 maps to a feedback of 0.7 to 0.98, which stays below 1 so the tail dies
// away. The right channel's delays are 23 samples longer, so its echoes differ from the left's.
Reverb::Reverb(float roomSize, float damping) : feedback_(0.7f + 0.28f * roomSize), damp_(damping) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[4] = {556, 441, 341, 225};
    for (int ch = 0; ch < 2; ++ch) {
        const int spread = ch * 23;
        for (int i = 0; i < 8; ++i) combs_[ch][i].buf.assign(kCombs[i] + spread, 0.0f);
        for (int i = 0; i < 4; ++i) allpasses_[ch][i].buf.assign(kAllpasses[i] + spread, 0.0f);
    }
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
    // Both channels receive this same mono sum; the stereo width comes from the differing delay
    // lengths alone. The combs run in parallel and are summed, then the allpasses run in series.
    const float in = (inL + inR) * 0.015f;
    float out[2] = {0.0f, 0.0f};
    for (int ch = 0; ch < 2; ++ch) {
        for (auto& c : combs_[ch]) {
            const float y = c.buf[c.i];
            // A low-pass inside the feedback path, so high frequencies fade sooner than low ones;
            // more damping darkens the tail.
            c.store = y * (1.0f - damp_) + c.store * damp_;
            c.buf[c.i] = in + c.store * feedback_;
            if (++c.i == c.buf.size()) c.i = 0;
            out[ch] += y;
        }
        for (auto& a : allpasses_[ch]) {
            const float b = a.buf[a.i];
            const float y = b - out[ch];
            a.buf[a.i] = out[ch] + b * 0.5f;
            if (++a.i == a.buf.size()) a.i = 0;
            out[ch] = y;
        }
    }
    outL = out[0];
    outR = out[1];
}

void addReverb(Signal& mix, const Signal& send, float roomSize, float damping, float wet, bool loop) {
    Reverb reverb(roomSize, damping);
    const std::size_t n = send.frames();
    // A one-shot starts at pass 1 and so runs once from silence. Its tail is cut at the last frame
    // of send, so the signal needs room for it.
    const int first = loop ? 0 : 1;
    for (int pass = first; pass < 2; ++pass) {
        for (std::size_t f = 0; f < n; ++f) {
            const float l = send.at(f, 0);
            const float r = send.at(f, send.channels - 1);
            float ol, orr;
            reverb.process(l, r, ol, orr);
            if (pass == 1) {
                if (mix.channels == 1) {
                    mix.at(f, 0) += wet * 0.5f * (ol + orr);
                } else {
                    mix.at(f, 0) += wet * ol;
                    mix.at(f, 1) += wet * orr;
                }
            }
        }
    }
}

void addLoopEcho(Signal& mix, const Signal& send, double delaySeconds, float feedback, float wet) {
    // The delay must round to at least one sample, because the lines are indexed at once.
    const auto d = static_cast<std::size_t>(std::llround(delaySeconds * kRate));
    std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
    std::size_t i = 0;
    const std::size_t n = send.frames();
    OnePole toneL, toneR;  // each repeat a little darker, like tape
    toneL.set(3500.0);
    toneR.set(3500.0);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t f = 0; f < n; ++f) {
            const float in = 0.5f * (send.at(f, 0) + send.at(f, send.channels - 1));
            const float outL = lineL[i];
            const float outR = lineR[i];
            // ping-pong: the left repeat feeds the right line and back
            lineL[i] = in + toneR.lowpass(outR) * feedback;
            // Input enters the left line only. With feedback 0.5 a sound returns left at full
            // level after one delay, right at 0.5 after two and left at 0.25 after three, before
            // darkening.
            lineR[i] = toneL.lowpass(outL) * feedback;
            if (++i == d) i = 0;
            if (pass == 1) {
                if (mix.channels == 1) {
                    mix.at(f, 0) += wet * 0.5f * (outL + outR);
                } else {
                    mix.at(f, 0) += wet * outL;
                    mix.at(f, 1) += wet * outR;
                }
            }
        }
    }
}

void loopFilter(std::vector<float>& x, double cutoffHz, double q, int mode) {
    Svf f;
    f.set(cutoffHz, q);
    for (int pass = 0; pass < 2; ++pass) {
        for (float& v : x) {
            const float lp = f.process(v);
            // process must run first, since it refreshes bp and hp. Writing only in the second
            // pass lets both passes filter the same input.
            if (pass == 1) v = mode == 0 ? lp : mode == 1 ? f.bp : f.hp;
        }
    }
}

void removeDc(Signal& s) {
    for (int ch = 0; ch < s.channels; ++ch) {
        double sum = 0.0;
        for (std::size_t f = 0; f < s.frames(); ++f) sum += s.at(f, ch);
        const auto mean = static_cast<float>(sum / std::max<std::size_t>(1, s.frames()));
        for (std::size_t f = 0; f < s.frames(); ++f) s.at(f, ch) -= mean;
    }
}

void master(Signal& s, float rmsDb) {
    double sum = 0.0;
    for (float v : s.samples) sum += double(v) * v;
    const double rms = std::sqrt(sum / std::max<std::size_t>(1, s.samples.size()));
    // Silence is left as it is, which also avoids dividing by zero.
    if (rms <= 0.0) return;
    const auto gain = static_cast<float>(dbToGain(rmsDb) / rms);
    const float knee = dbToGain(-3.0f);
    const float room = 0.9f - knee;  // peaks stay under -1 dBFS
    for (float& v : s.samples) {
        const float x = v * gain;
        const float a = std::fabs(x);
        // Samples up to the knee, about 0.708, pass unchanged. Above it tanh starts with slope 1,
        // so the curve joins smoothly and levels off at 0.9: an input of 1.0 comes out near 0.88.
        // Heavy rounding leaves the RMS a little under the target.
        v = a <= knee ? x : std::copysign(knee + room * std::tanh((a - knee) / room), x);
    }
}

void normalizePeak(Signal& s, float peakDb) {
    float peak = 0.0f;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0f) return;
    const float g = dbToGain(peakDb) / peak;
    for (float& v : s.samples) v *= g;
}

void fadeEdges(Signal& s, double inSeconds, double outSeconds) {
    const std::size_t n = s.frames();
    const auto in = static_cast<std::size_t>(inSeconds * kRate);
    const auto out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t f = 0; f < n; ++f) {
        float g = 1.0f;
        if (f < in) g = static_cast<float>(f) / in;
        // The last frame gets gain 0. With a zero fade length neither test can hold, so nothing is
        // divided by zero; where the fades overlap, the smaller gain wins.
        if (n - f <= out) g = std::min(g, static_cast<float>(n - 1 - f) / out);
        for (int ch = 0; ch < s.channels; ++ch) s.at(f, ch) *= g;
    }
}

}  // namespace soundgen
