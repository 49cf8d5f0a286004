#pragma once
// Names of the numbered stages of GameController::state, so that a check reads as the stage it
// means (`gc->state != stage::kRescue`). The numbers are the mission's own and are kept in saves
// (checkpoints), so they never change.
namespace game::stage {

inline constexpr int kOver = 0;  // won or lost: nothing steps any more
// Launch pad
inline constexpr int kRocketChoiceSetUp = 1;
inline constexpr int kRocketChoice = 2;
inline constexpr int kFuelSetUp = 3;
inline constexpr int kFuelling = 4;
inline constexpr int kCameraToPanel = 5;
inline constexpr int kStartKey = 6;
inline constexpr int kSymbolSetUp = 7;
inline constexpr int kSymbolAnswer = 8;
inline constexpr int kSymbolSolved = 9;
inline constexpr int kLiftOff = 10;
// Ascent, separation, asteroid field
inline constexpr int kAscentSetUp = 11;
inline constexpr int kAscentFadeIn = 12;
inline constexpr int kAscent = 13;
inline constexpr int kAscentEnd = 14;
inline constexpr int kAscentLost = 99;
inline constexpr int kSeparationSetUp = 15;
inline constexpr int kSeparation = 16;
inline constexpr int kAsteroidField = 17;
inline constexpr int kFlyOut = 18;
// Docking
inline constexpr int kDockingSetUp = 19;
inline constexpr int kDockingApproach = 20;
inline constexpr int kDocking = 21;
inline constexpr int kDocked = 22;
// Rescue
inline constexpr int kRescueSetUp = 23;
inline constexpr int kRescueFadeIn = 24;
inline constexpr int kRescue = 25;
inline constexpr int kRescueLabelOut = 26;
inline constexpr int kRescueFadeOut = 27;
// Re-entry and landing
inline constexpr int kReentrySetUp = 28;
inline constexpr int kReentryFadeIn = 29;
inline constexpr int kReentry = 30;
inline constexpr int kReentryOver = 31;
inline constexpr int kToLanding = 32;
inline constexpr int kLanding = 33;
inline constexpr int kWin = 34;

}  // namespace game::stage
