#pragma once
// Scalar helpers shared by the engine and the game.
#include <cmath>

namespace engine::mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// a + b held at the ends of int's range: a stored counter at its maximum stays there.
constexpr int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > 2147483647LL    ? 2147483647
           : sum < -2147483648LL ? static_cast<int>(-2147483648LL)
                                 : static_cast<int>(sum);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}
// Shortest signed difference from `a` to `b` in degrees, -180..180.
float deltaAngle(float a, float b);
// Interpolates angles in degrees the short way round.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float repeat(float t, float length);
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
float sign(float v);  // 1 for v >= 0, else -1
// Rounds to the nearest whole number, halves to the even neighbour.
int roundToInt(float v);
float round(float v);
bool approximately(float a, float b);

}  // namespace engine::mathf
