// The backend test scene runs headless like any scene: the rocket spins at the slider's speed,
// the exhaust emits, a tap on the button plays a sound and every script row holds its text.
#include "game/scenes/backend_test_scene.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/scenes/backend_test_controller.h"
#include "tests/support/harness.h"

using namespace engine;
using game::BackendTestController;
using game::BackendTestScene;

namespace {

// A turn by a about the y axis has y = sin(a/2) and w = cos(a/2), so y = w = 0.707 gives 90
// degrees. The result jumps at plus or minus 360, so two readings can be subtracted only if no
// jump lies between them.
float SpinAngle(SceneObject* rocket) {
    // Rotation about the rocket's own axis, in degrees.
    glm::quat q = rocket->transform()->localRotation();
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

// Nothing is checked for null here, so the named object must exist and carry a RectTransform.
UiRect RectOf(const char* name) {
    return SceneObject::Find(name)->GetComponent<RectTransform>()->screenRect();
}

class BackendTestSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
        SceneManager::LoadScene(BackendTestScene::kName);
        h.Step(2);
        ctl = FindObjectOfType<BackendTestController>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // ctl without checking it again.
        ASSERT_NE(ctl, nullptr);
    }
    testing_support::Harness h;
    BackendTestController* ctl = nullptr;
};

}  // namespace

TEST_F(BackendTestSceneTest, TheRocketSpinsAndTheExhaustEmits) {
    SceneObject* rocket = SceneObject::Find(BackendTestScene::kRocket);
    ASSERT_NE(rocket, nullptr);
    const float before = SpinAngle(rocket);
    h.StepSeconds(0.5);
    // Half a second should turn the rocket by half of spinSpeed; the 2 degrees of slack absorb
    // frame rounding.
    EXPECT_NEAR(SpinAngle(rocket) - before, ctl->spinSpeed * 0.5f, 2.0f);
    auto* flame = SceneObject::Find(BackendTestScene::kExhaust)->GetComponent<ParticleEmitter>();
    EXPECT_GT(flame->particleCount(), 10);
}

TEST_F(BackendTestSceneTest, TheButtonPlaysASoundAndTheSliderSetsTheSpeed) {
    h.Tap(RectOf(BackendTestScene::kSoundButton).center());
    EXPECT_EQ(ctl->soundsPlayed, 1);
    EXPECT_EQ(ctl->speaker->oneShotCount(), 1);
    h.Tap(RectOf(BackendTestScene::kSoundButton).center());
    EXPECT_EQ(ctl->speaker->oneShotCount(), 2);  // overlapping, not restarted

    UiRect track = RectOf(BackendTestScene::kSpinSlider);
    // The swipe ends 40 units past the right edge, so the value must be clamped to the maximum of
    // 240. The swipe to the left does the same for the minimum of 0.
    h.Swipe(track.center(), {track.xMax() + 40, track.center().y});
    EXPECT_FLOAT_EQ(ctl->spinSpeed, 240);
    EXPECT_EQ(ctl->spinLabel->text(), "240°/s");
    h.Swipe(track.center(), {track.x - 40, track.center().y});
    EXPECT_FLOAT_EQ(ctl->spinSpeed, 0);
    SceneObject* rocket = SceneObject::Find(BackendTestScene::kRocket);
    const float still = SpinAngle(rocket);
    // At speed 0, ten more frames must leave the angle unchanged.
    h.Step(10);
    EXPECT_FLOAT_EQ(SpinAngle(rocket), still);
}

// The slider and the button stay when only the controller goes: their handlers must not reach it.
TEST_F(BackendTestSceneTest, TheControlsOutliveTheController) {
    // These handles can be tested after destruction, whereas the raw ctl pointer must not be used
    // once its object is gone.
    const Ref<BackendTestController> handle = ctl;
    const Ref<Slider> slider = ctl->spinSlider;
    const Ref<Text> label = ctl->spinLabel;
    const std::string shown = label->text();
    Destroy(ctl);
    // The step lets the destruction finish, which the test of the handle confirms before the
    // controls are touched.
    h.Step();
    ASSERT_FALSE(handle);
    UiRect track = RectOf(BackendTestScene::kSpinSlider);
    h.Swipe(track.center(), {track.xMax() + 40, track.center().y});
    h.Tap(RectOf(BackendTestScene::kSoundButton).center());
    EXPECT_FLOAT_EQ(slider->value(), 240);
    // The slider itself still moves to 240, but its label keeps the old text because updating it
    // was the controller's part.
    EXPECT_EQ(label->text(), shown);
}

TEST_F(BackendTestSceneTest, EveryScriptRowHoldsItsText) {
    int texts = 0;
    // Counting draw items with text runs shows that text really reaches the draw list. The loop
    // below then looks up each row by name, so a failure tells which script is affected.
    for (const UiDrawItem& d : UiSystem::CollectDrawList())
        if (d.kind == UiDrawKind::Text && !d.runs.empty()) ++texts;
    EXPECT_GE(texts, 6 + 3);  // script rows, title, subtitle, button
    for (const char* script : BackendTestScene::kScripts) {
        SceneObject* row = SceneObject::Find((std::string("Row ") + script).c_str());
        ASSERT_NE(row, nullptr) << script;
        // The text object is looked up below its own row, so a text of that name elsewhere in the
        // scene would not count.
        Transform* t = row->transform()->Find(std::string("Text ") + script);
        ASSERT_NE(t, nullptr) << script;
        EXPECT_FALSE(t->gameObject()->GetComponent<Text>()->text().empty());
    }
}
