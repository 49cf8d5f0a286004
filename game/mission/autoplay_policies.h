#pragma once
// The autoplay's stage policies, one registration per stage group. Each group's file defines its
// function (autoplay_launch.cpp, autoplay_flight.cpp, autoplay_return.cpp) and adds one line to
// RegisterAutoplayPolicies():
//   void RegisterFlightAutoplay() {
//       AutoplayDriver::AddPolicy({.name = "flight",
//                                  .covers = [](int s) { return (s >= 11 && s <= 18) || s == 99; },
//                                  .step = [](AutoplayDriver& d, GameController& gc) { ... }});
//   }
namespace game {

void RegisterLaunchAutoplay();
void RegisterFlightAutoplay();
void RegisterReturnAutoplay();

// Every group's policy; the driver calls this when it is created (repeated calls add nothing).
void RegisterAutoplayPolicies();

}  // namespace game
