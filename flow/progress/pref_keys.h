// The preference keys the game itself reads and writes, spelled once.
//
// Every integer key reads 0 when absent and every string key reads empty,
// with these exceptions: the gameplay screens read "TotalLevels" as 17 when
// it was never provisioned (kTotalLevelsAbsentInGameplay), and the settings
// screen's "GraphicsQuality", "MusicVolume" and "EffectsVolume" have their
// own defaults below.
#pragma once

#include <string>

namespace keys {

inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* UnlockedBusLevelsCount = "UnlockedBusLevelsCount";
inline constexpr const char* UnlockedTrailerTruckLevelsCount = "UnlockedTrailerTruckLevelsCount";
inline constexpr const char* UnlockedCargoTruckLevelsCount = "UnlockedCargoTruckLevelsCount";
inline constexpr const char* UnlockedJeepLevelsCount = "UnlockedJeepLevelsCount";
inline constexpr const char* UnlockedLevelsCount = "UnlockedLevelsCount";
inline constexpr const char* TotalLevels = "TotalLevels";
inline constexpr const char* NewUser = "NewUser";
inline constexpr const char* FreeMode = "FreeMode";
inline constexpr const char* lockFrom = "lockFrom";
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* TotalDiamonds = "TotalDiamonds";
inline constexpr const char* SoundOFF = "SoundOFF";
inline constexpr const char* Accept = "Accept";
inline constexpr const char* PolicyAgreed = "PolicyAgreed";
inline constexpr const char* HelpToShow = "HelpToShow";
inline constexpr const char* QARNSceneToLoadName = "QARNSceneToLoadName";
inline constexpr const char* StoreBackScene = "StoreBackScene";
inline constexpr const char* ProductBackScene = "ProductBackScene";
inline constexpr const char* RatingSystemDisabled = "RatingSystemDisabled";
inline constexpr const char* LaunchedCount = "LaunchedCount";
inline constexpr const char* LastLaunchTime = "LastLaunchTime";
inline constexpr const char* DayBasedRatingTimeStart = "DayBasedRatingTimeStart";
inline constexpr const char* DayBasedRatingRemindMeLatterStarted =
    "DayBasedRatingRemindMeLatterStarted";
inline constexpr const char* LaunchCountRemindMeLatterStarted = "LaunchCountRemindMeLatterStarted";
inline constexpr const char* ImageName = "ImageName";

// The settings screen. "GraphicsQuality": 0 low (no shadows, no
// multisampling), 1 high; absent: 0 (the low quality is the one that keeps
// 40 fps at full size on two cores of a software renderer).
// "FrameRateCap": the frames per second a window stays at or below, 30 or
// 60, 0 unlimited; absent: 60.
// "MusicVolume" and "EffectsVolume": 0 to 100 per cent; absent: 100
// ("SoundOFF" still silences everything).
// "Fullscreen": 1 full screen, 0 (absent) in a window.
inline constexpr const char* GraphicsQuality = "GraphicsQuality";
inline constexpr int kGraphicsQualityAbsent = 0;
inline constexpr const char* FrameRateCap = "FrameRateCap";
inline constexpr int kFrameRateCapAbsent = 60;
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* EffectsVolume = "EffectsVolume";
inline constexpr int kVolumeAbsent = 100;
inline constexpr const char* Fullscreen = "Fullscreen";

// Nobody writes "TotalLevels"; the gameplay screens fall back to the size of
// the shipped catalogue.
inline constexpr int kTotalLevelsAbsentInGameplay = 17;

// Per-task and per-product keys: the prefix followed directly by the decimal
// number (Star12, Product12).
std::string Star(int task);
std::string Product(int productId);

}  // namespace keys
