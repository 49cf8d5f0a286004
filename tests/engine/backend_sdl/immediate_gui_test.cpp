// The immediate GUI runs headless: windows lay out at the Screen's size, a tap from Input clicks
// an ImGui button, and typed text reaches a focused field within its length limit.
#include "engine/ui/immediate_gui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/core.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

class ToolWindow : public Component {
public:
    int clicks = 0;
    char field[8] = "";
    ImVec2 buttonMin, buttonMax, fieldMin, fieldMax;
    bool guiRan = false;

protected:
    void OnCreate() override { ImmediateGui::EnsureRegistered(); }
    void OnGui() override {
        guiRan = ImmediateGui::frameOpen();
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Tools");
        ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "errors: %d", clicks);
        if (ImGui::Button("Clear")) ++clicks;
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        ImGui::InputText("##cmd", field, sizeof field);
        fieldMin = ImGui::GetItemRectMin();
        fieldMax = ImGui::GetItemRectMax();
        ImGui::End();
    }
};

// Draws only while `wants`, asking for the frame first.
class ShyTool : public Component {
public:
    bool wants = false;
    bool sawFrame = false;
    int clicks = 0;
    ImVec2 buttonMin, buttonMax;

protected:
    void OnCreate() override { ImmediateGui::EnsureRegistered(ImmediateGui::Use::OnRequest); }
    void OnGui() override {
        sawFrame = ImmediateGui::frameOpen();
        if (!wants || !ImmediateGui::Open()) return;
        ImGui::SetNextWindowPos(ImVec2(400, 20));
        ImGui::Begin("Shy");
        if (ImGui::Button("Go")) ++clicks;
        buttonMin = ImGui::GetItemRectMin();
        buttonMax = ImGui::GetItemRectMax();
        ImGui::End();
    }
};

// ImGui measures from the top left; Input from the bottom left.
glm::vec2 ToScreen(ImVec2 a, ImVec2 b) {
    return {(a.x + b.x) * 0.5f, static_cast<float>(Screen::height()) - (a.y + b.y) * 0.5f};
}

}  // namespace

TEST(ImmediateGuiTest, HeadlessFramesClickButtonsAndTakeTypedText) {
    testing_support::Harness h;
    auto* tools = SceneObject::Create("Tools")->AddComponent<ToolWindow>();
    h.Step(2);
    ASSERT_TRUE(tools->guiRan);
    EXPECT_FALSE(ImmediateGui::frameOpen());
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 1280);
    ASSERT_GT(tools->buttonMax.x, tools->buttonMin.x);

    h.Tap(ToScreen(tools->buttonMin, tools->buttonMax));
    h.Step();
    EXPECT_EQ(tools->clicks, 1);

    h.Tap(ToScreen(tools->fieldMin, tools->fieldMax));
    // Typed text arrives during a frame's event step, as a backend delivers it.
    Engine::HookId typing = Engine::AddHook(FramePhase::Events, [] { Input::Text("status report"); });
    h.Step();
    Engine::RemoveHook(typing);
    h.Step();
    EXPECT_STREQ(tools->field, "status ");  // seven characters fit with the terminator
    EXPECT_TRUE(ImmediateGui::wantsKeyboard());
}

TEST(ImmediateGuiTest, AnOnRequestUserGetsAFrameOnlyWhenItAsks) {
    testing_support::Harness h;
    auto* shy = SceneObject::Create("Shy")->AddComponent<ShyTool>();
    h.Step(2);
    EXPECT_FALSE(shy->sawFrame);
    EXPECT_FALSE(ImmediateGui::wantsPointer());
    EXPECT_FALSE(ImmediateGui::Open());  // outside the GUI pass

    shy->wants = true;
    h.Step(2);
    ASSERT_GT(shy->buttonMax.x, shy->buttonMin.x);
    h.Tap(ToScreen(shy->buttonMin, shy->buttonMax));
    h.Step();
    EXPECT_EQ(shy->clicks, 1);

    // An every-frame user builds the frame for everyone.
    shy->wants = false;
    SceneObject::Create("Tools")->AddComponent<ToolWindow>();
    h.Step(2);
    EXPECT_TRUE(shy->sawFrame);
}
