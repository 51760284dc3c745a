/*
 * Blends between two alphas by the elapsed share of the duration, holding the end values outside
 * that span.
 */
#include "engine/ui/AlphaFade.h"

#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace engine {

double AlphaFade::now(const Time& time, bool realTime) {
    return realTime ? time.realTime : time.time;
}

float AlphaFade::value(const Time& time) const {
    // Also keeps a zero duration out of the division below.
    if (duration_ <= 0) return to_;
    double t = (now(time, realTime_) - start_) / duration_;
    if (t >= 1) return to_;
    if (t <= 0) return from_;
    return mathf::lerpUnclamped(from_, to_, static_cast<float>(t));
}

void AlphaFade::set(float alpha) {
    from_ = to_ = alpha;
    duration_ = 0;
}

void AlphaFade::start(float target, float duration, bool realTime, const Time& time) {
    // Must be read before the other fields change: a fade from 1 to 0, restarted halfway,
    // continues from 0.5.
    from_ = value(time);
    to_ = target;
    realTime_ = realTime;
    start_ = now(time, realTime);
    duration_ = duration > 0 ? duration : 0;
}

bool AlphaFade::fading(const Time& time) const {
    return duration_ > 0 && now(time, realTime_) < start_ + duration_;
}

}  // namespace engine
