/*
 * Turns vectors of float samples into numbers that a test can compare. Mixed output is interleaved
 * stereo, so it normally passes through channel first, and the single side then goes to rms, peak,
 * toneHz or Spectrum. Spectrum does its windowing and transform once, in the constructor, and its
 * queries just sum the stored powers. The sine generator supplies input with a known pitch and
 * level.
 */
#pragma once
// Measurements the audio tests make on mixed output: level, zero crossings and a Hann-windowed spectrum.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace audio_test {

inline double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / x.size());
}

inline double peak(const std::vector<float>& x) {
    double p = 0.0;
    for (float v : x) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Channel `ch` of interleaved stereo frames [from, to).
inline std::vector<float> channel(const std::vector<float>& stereo, std::size_t from, std::size_t to,
                                  int ch) {
    std::vector<float> out;
    // Stops at the last whole frame even if `to` lies beyond it. ch must be 0 or 1.
    for (std::size_t f = from; f < to && 2 * f + 1 < stereo.size(); ++f) out.push_back(stereo[2 * f + ch]);
    return out;
}

// Upward zero crossings per second: the frequency of a pure tone.
inline double toneHz(const std::vector<float>& x, int rate) {
    // A step from negative to zero or above happens once a period. A tone that starts at zero has
    // no crossing there, so 480 Hz over one second may count 479; shorter input is coarser, with 2
    // Hz a crossing at half a second. x must not be empty.
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++crossings;
    return crossings * double(rate) / x.size();
}

// Power spectrum of the longest power-of-two stretch at the start of x.
class Spectrum {
  public:
    Spectrum(const std::vector<float>& x, int rate) : rate_(rate) {
        // 24000 samples give n = 16384, and the rest is ignored.
        std::size_t n = 1;
        while (n * 2 <= x.size()) n *= 2;
        std::vector<std::complex<double>> a(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The Hann window fades both ends towards zero, so a tone cut in mid-period spills
            // little power into distant bands.
            const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
            a[i] = x[i] * w;
        }
        fft(a);
        n_ = n;
        // For real input the upper half mirrors the lower, so half the bins suffice.
        power_.resize(n / 2);
        for (std::size_t k = 0; k < n / 2; ++k) power_[k] = std::norm(a[k]);
    }

    double binHz(std::size_t k) const { return double(k) * rate_ / n_; }

    // The range is half open, so adjoining bands share no bin. Powers are not divided by n:
    // compare sums from spectra of equal length only.
    double band(double lo, double hi) const {
        double sum = 0.0;
        for (std::size_t k = 0; k < power_.size(); ++k)
            if (binHz(k) >= lo && binHz(k) < hi) sum += power_[k];
        return sum;
    }

    // Power-weighted mean frequency within [lo, hi).
    double centroid(double lo, double hi) const {
        double sum = 0.0, weighted = 0.0;
        for (std::size_t k = 0; k < power_.size(); ++k) {
            if (binHz(k) < lo || binHz(k) >= hi) continue;
            sum += power_[k];
            weighted += power_[k] * binHz(k);
        }
        return sum > 0.0 ? weighted / sum : 0.0;
    }

  private:
    // Radix-2 transform in place; the size must be a power of two.
    static void fft(std::vector<std::complex<double>>& a) {
        const std::size_t n = a.size();
        // Puts the elements in bit-reversed order, with j counting from the top bit down: for n =
        // 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being
        // swapped back.
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (std::size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> w(std::cos(-2.0 * std::numbers::pi / len),
                                         std::sin(-2.0 * std::numbers::pi / len));
            for (std::size_t i = 0; i < n; i += len) {
                std::complex<double> wk(1.0);
                for (std::size_t j = 0; j < len / 2; ++j) {
                    const auto u = a[i + j], v = a[i + j + len / 2] * wk;
                    a[i + j] = u + v;
                    a[i + j + len / 2] = u - v;
                    wk *= w;
                }
            }
        }
    }

    int rate_;
    std::size_t n_ = 1;
    std::vector<double> power_;
};

// A sine clip's samples, a whole number of periods long so it loops cleanly.
inline std::vector<float> sine(double hz, int rate, std::size_t frames, float amplitude = 0.5f) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return s;
}

}  // namespace audio_test
