#pragma once
// The immediate-mode GUI for developer tools (Dear ImGui). Components build it in OnGui, which
// the frame runs between the FramePhase::Ui and FramePhase::UiEnd hooks installed here:
//   void OnCreate() override { ImmediateGui::EnsureRegistered(); }
//   void OnGui() override {
//       ImGui::Begin("Console");  ImGui::TextColored({1, 0, 0, 1}, "error");  ImGui::End();
//   }
// Headless (the default) the context has the Screen's size, the pointer comes from Input and
// typed text from Input::inputString(); the frame is ended without drawing, so windows, buttons
// and fields behave as usual and tests can click them. A windowed backend installs a Platform
// that feeds its own events and draws drawData() after UiEnd.
// OnGui outside a registered frame must not call ImGui (there is no frame to add to).
// A tool that draws only now and then registers with Use::OnRequest and calls Open() before it
// draws: while every user is such a one, a frame (and the context with its font atlas) is built only
// when one asks, so a run with nothing on show spends nothing on the GUI.
#include <functional>

struct ImDrawData;
struct ImFont;

namespace engine {

class ImmediateGui {
public:
    struct Platform {
        std::function<void()> newFrame;  // display size, time, input: before ImGui::NewFrame
        std::function<void()> endFrame;  // after ImGui::Render, e.g. to note the draw data
    };

    enum class Use { EveryFrame, OnRequest };

    // Creates the context and the frame hooks once (again after an engine reset).
    static void EnsureRegistered(Use use = Use::EveryFrame);
    // Windowed backends: replaces the headless feeding; an empty Platform restores it.
    static void SetPlatform(Platform platform);
    static bool hasPlatform();

    // True between the Ui and UiEnd hooks of this frame, whether or not its GUI frame is built.
    static bool guiPass();
    // True while this frame's GUI frame is open (always in the GUI pass of an EveryFrame user).
    static bool frameOpen();
    // The last GUI pass built a frame: its drawData() is this frame's.
    static bool frameBuilt();
    // In the GUI pass: opens the GUI frame if it is not open yet. False outside the pass.
    static bool Open();
    // What the last ended frame would draw (never null once registered).
    static ImDrawData* drawData();
    // The loaded face nearest to `px` pixels (15, 25 and 40 are loaded; ImGui's own font when
    // no face file was found). Scale the rest with ImGui::SetWindowFontScale.
    static ImFont* FontOfSize(float px);
    // The GUI wants the pointer / keyboard (over one of its windows, or a field is focused); false
    // when the last frame was not built (nothing was on show).
    static bool wantsPointer();
    static bool wantsKeyboard();

    // Frame steps (the hooks call them; tests may too).
    static void BeginFrame();
    static void EndFrame();
};

}  // namespace engine
