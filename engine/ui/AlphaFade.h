#pragma once

namespace engine {

struct Time;

// An alpha that moves linearly to a target over a span of real or game time. It is worked out from the
// clock when read, so it needs no per-frame step and a paused game does not hold up a real-time fade.
class AlphaFade {
  public:
    float value(const Time& time) const;
    // Stops any fade.
    void set(float alpha);
    // From the value it has now to `target` over `duration` seconds (0: at once).
    void start(float target, float duration, bool realTime, const Time& time);
    bool fading(const Time& time) const;
    float target() const { return to_; }

  private:
    static double now(const Time& time, bool realTime);
    float from_ = 1, to_ = 1;
    double start_ = 0;
    float duration_ = 0;
    bool realTime_ = true;
};

}  // namespace engine
