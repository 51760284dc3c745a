#pragma once
// Names of every entry the game keeps in the persistent store, and the defaults their readers pass.
// Keys are case-sensitive and stored by name, so these texts must never change (typos included).
// Plain character arrays, so they pass as a std::string or a std::string_view alike.
#include <string>
#include <string_view>

namespace game::PrefKeys {

// Whole numbers.
inline constexpr char TotalCurrency[] = "TotalCurrency";
inline constexpr char PlayerIndex[] = "PlayerIndex";
inline constexpr char AirportLevels[] = "AirportLevels";
inline constexpr char JungleLevels[] = "JungleLevels";
inline constexpr char WaterLevels[] = "WaterLevels";
inline constexpr char Area[] = "Area";              // written only: the world last opened
inline constexpr char Controller[] = "Controller";  // written only: 0 tilt, 1 touch
inline constexpr char AlreadyShownCount[] = "AlreadyShownCount";
inline constexpr char ScreenshotNumber[] = "number";
// The settings page (game/settings): volumes in percent, 0/1 switches, the frame-rate cap (-1 the display's
// rate, 0 none, else that many a second) and the picture quality (-1 automatic, else that level forced).
inline constexpr char MusicVolume[] = "MusicVolume";
inline constexpr char EffectsVolume[] = "EffectsVolume";
inline constexpr char Fullscreen[] = "Fullscreen";
inline constexpr char Vsync[] = "Vsync";
inline constexpr char FrameRateCap[] = "FrameRateCap";
inline constexpr char QualityChoice[] = "QualityChoice";

// Texts.
inline constexpr char LevelName[] = "LevelName";
inline constexpr char NextLevel[] = "nextLevel";

// Defaults on read.
inline constexpr int DefaultTotalCurrency = 0;
inline constexpr int DefaultPlayerIndex = 0;
// Applies to AirportLevels, JungleLevels and WaterLevels: the first level of each world is open.
inline constexpr int DefaultWorldLevels = 1;
inline constexpr int DefaultAlreadyShownCount = 0;
inline constexpr int DefaultScreenshotNumber = 0;
inline constexpr int DefaultQualityChoice = -1;
inline constexpr char DefaultLevelName[] = "MainMenu";
inline constexpr char DefaultNextLevel[] = "Level_2";
inline constexpr int DefaultPlayerPurchaseStatus = 0;
inline constexpr int DefaultLevelStars = 0;
inline constexpr int DefaultBestScore = 0;
inline constexpr int DefaultTryCount = 0;

// Parts of the keys built at run time.
inline constexpr char PlayerPurchaseStatusPrefix[] = "Player_Pucharse_status_of_";
inline constexpr char LevelPrefix[] = "Level_";
inline constexpr char BestScoreSuffix[] = "BestScore";
inline constexpr char TryCountLevelPrefix[] = "TryCount_Level_";

// Numbers are appended in plain decimal: no leading zeros, no separators.

// Whole number, 1 when rider `riderIndex` is owned.
std::string PlayerPurchaseStatus(int riderIndex);
// Whole number, the stars of level k; a non-zero "Level_" + (n - 1) opens level button n.
std::string Level(int k);
// Whole number, the best score of the level scene `sceneName`.
std::string BestScore(std::string_view sceneName);
// Whole number, the try count of level k.
std::string TryCountLevel(int k);

}  // namespace game::PrefKeys
