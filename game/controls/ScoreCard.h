#pragma once
// The arithmetic and text forms of the level's end: score and coins from the level time, the clock text,
// the float text form the card uses, and the world progress a finished level unlocks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::ScoreCard {

inline constexpr float ScoreMultiplier = 1000;

// round(1000 / T), halves to even; 0 for a time that is not a positive finite number.
float raceScore(float levelTime);
// round(score / T), halves to even; 0 for a time that is not a positive finite number.
std::int32_t earnedCurrency(float raceScore, float levelTime);

// A float in its general text form with at most seven significant digits: 83.25, 12, 1E-05, 1.234568E+07.
std::string floatText(float value);

// The level clock: "{minutes}M:  {seconds}S:  {milliseconds}Ms" of the span rounded to the millisecond;
// hours are dropped. Negative spans show as 0.
std::string clockText(double seconds);

// The saved key that holds a world's highest unlocked level, from a level scene's name; none for scenes
// outside the three worlds.
std::optional<std::string> worldProgressKey(std::string_view sceneName);
// The first run of decimal digits in a scene's name; none without digits (or with a run too long to read).
std::optional<int> levelNumber(std::string_view sceneName);

}  // namespace game::ScoreCard
