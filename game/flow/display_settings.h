#pragma once
// The display choice the player makes (full screen or a window), kept in the preferences under
// "fullscreen" (0/1, in the clear) so the next run opens the same way. F11 flips Screen too; the
// choice is written whenever the settings switch changes it and when the run ends.
//   DisplaySettings::Load();                   // before the window opens
//   DisplaySettings::SetFullScreen(true);      // the settings switch
//   DisplaySettings::Remember();               // at the end of the run (keeps an F11 choice)
namespace game {

class DisplaySettings {
public:
    static constexpr const char* kFullScreenKey = "fullscreen";
    static void Load();
    static void SetFullScreen(bool on);
    static void Remember();
};

}  // namespace game
