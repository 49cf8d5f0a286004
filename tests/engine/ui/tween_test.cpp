/*
 * Steps tweens in frames of mostly 0.1 s, so that each expected factor is simple arithmetic on
 * elapsed time, delay and duration. A probe tween records the factors it is handed, which lets the
 * tests tell a step that was delivered from the playhead the tween reports. The later tests run
 * the ready-made tweens and read the values they leave on images, transforms and fade groups.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Records every step it is given.
class ProbeTween : public TweenBase {
public:
    std::vector<float> factors;
    int finishedSteps = 0;

protected:
    void OnTweenUpdate(float factor, bool isFinished) override {
        factors.push_back(factor);
        // Adds 1 for a finishing step and 0 otherwise, so a tween that finished twice would show.
        finishedSteps += isFinished;
    }
};

// The last factor delivered, or -1 before the first step, which cannot be confused with a real
// step at 0.
float Last(const ProbeTween* t) { return t->factors.empty() ? -1.0f : t->factors.back(); }

TEST(Tween, WaitsForItsDelayThenRunsOnceAndStops) {
    Harness h(0.1);
    auto* obj = SceneObject::Create("Obj");
    auto* t = TweenBase::Begin<ProbeTween>(obj, 1.0f, 0.25f);
    int finished = 0;
    t->onFinished += [&] { ++finished; };
    h.Step(3);  // 0.3 s: 0.05 s past the delay
    EXPECT_NEAR(Last(t), 0.05f, 1e-4f);
    h.Step(5);
    // Eight frames make 0.8 s, less the 0.25 s delay.
    EXPECT_NEAR(t->tweenFactor(), 0.55f, 1e-4f);
    EXPECT_TRUE(t->enabled());
    h.Step(10);
    // The time runs well past the end, yet the last step is exactly 1 and comes once.
    EXPECT_FLOAT_EQ(Last(t), 1);
    EXPECT_EQ(t->finishedSteps, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    const size_t steps = t->factors.size();
    h.Step(5);
    EXPECT_EQ(t->factors.size(), steps);  // disabled: no more steps

    // Begin again: the same component, restarted with its delay.
    EXPECT_EQ(TweenBase::Begin<ProbeTween>(obj, 0.5f), t);
    EXPECT_EQ(obj->GetComponents<ProbeTween>().size(), 1u);
    EXPECT_TRUE(t->enabled());
    h.Step(3);
    // Starting again without a delay drops the old 0.25 s, so 0.3 s of a 0.5 s tween gives 0.6.
    EXPECT_NEAR(t->tweenFactor(), 0.6f, 1e-4f);
}

TEST(Tween, PingPongBouncesAndLoopWraps) {
    struct Case {
        TweenStyle style;
        int frames;
        float factor;
        int direction;
    };
    // At 1.3 s a ping-pong has gone up to 1 and come back 0.3, giving 0.7 in reverse; at 2.5 s it
    // is on its way up again at 0.5. A loop at 1.3 s wraps to 0.3.
    const Case cases[] = {
        {TweenStyle::PingPong, 7, 0.7f, 1},
        {TweenStyle::PingPong, 13, 0.7f, -1},
        {TweenStyle::PingPong, 25, 0.5f, 1},
        {TweenStyle::Loop, 13, 0.3f, 1},
    };
    for (const Case& c : cases) {
        Harness h(0.1);
        auto* t = TweenBase::Begin<ProbeTween>(SceneObject::Create("Obj"), 1.0f);
        t->style = c.style;
        h.Step(c.frames);
        SCOPED_TRACE(testing::Message() << "frames " << c.frames);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-4f);
        EXPECT_EQ(t->direction(), c.direction);
        EXPECT_TRUE(t->enabled());
        // Turning round or wrapping does not count as finishing, so these styles run on.
        EXPECT_EQ(t->finishedSteps, 0);
    }
}

TEST(Tween, RealTimeRunsUnderTimeScaleZeroAndGameTimeWaits) {
    Harness h(0.1);
    auto* real = TweenBase::Begin<ProbeTween>(SceneObject::Create("Real"), 1.0f);
    auto* game = TweenBase::Begin<ProbeTween>(SceneObject::Create("Game"), 1.0f);
    // Tweens ignore the time scale unless told otherwise, so only this one waits.
    game->ignoreTimeScale = false;
    Time::SetTimeScale(0);
    h.Step(5);
    EXPECT_NEAR(real->tweenFactor(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(game->tweenFactor(), 0);
    Time::SetTimeScale(0.5f);
    h.Step(4);
    // Four frames of 0.1 s at half speed add 0.2 to a factor that was still 0.
    EXPECT_NEAR(game->tweenFactor(), 0.2f, 1e-4f);
}

TEST(Tween, PlayReverseResetAndSampleMoveTheFactor) {
    Harness h(0.1);
    auto* t = TweenBase::Begin<ProbeTween>(SceneObject::Create("Obj"), 1.0f);
    h.Step(5);
    t->PlayReverse();
    h.Step(2);
    EXPECT_NEAR(t->tweenFactor(), 0.3f, 1e-4f);
    // Five more frames would take 0.3 below zero; the factor stops at 0 and the tween disables
    // itself.
    h.Step(5);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0);
    EXPECT_FLOAT_EQ(Last(t), 0);

    t->ResetToBeginning();  // reverse: starts from 1
    EXPECT_FLOAT_EQ(t->tweenFactor(), 1);
    // Resetting also delivers a step, so the target shows the starting value without waiting for a
    // frame.
    EXPECT_FLOAT_EQ(Last(t), 1);
    t->Sample(0.25f, false);
    EXPECT_FLOAT_EQ(Last(t), 0.25f);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 1);  // sampling does not move the playhead
}

TEST(Tween, EasingAndAnOvershootingCurveShapeTheFactor) {
    Harness h;
    auto* t = SceneObject::Create("Obj")->AddComponent<ProbeTween>();
    t->method = TweenMethod::EaseIn;
    EXPECT_LT(t->Ease(0.5f), 0.5f);
    t->method = TweenMethod::EaseOut;
    EXPECT_GT(t->Ease(0.5f), 0.5f);
    t->method = TweenMethod::EaseInOut;
    EXPECT_NEAR(t->Ease(0.5f), 0.5f, 1e-6f);
    // Below the line at a quarter and on it at the middle: slow at first, then catching up.
    EXPECT_LT(t->Ease(0.25f), 0.25f);
    t->method = TweenMethod::Linear;
    // The middle key goes above 1 on purpose. The curve's value must be passed on unclamped, or an
    // overshoot would be cut flat.
    t->animationCurve = AnimationCurve({{0, 0}, {0.7f, 1.2f}, {1, 1}});
    EXPECT_NEAR(t->Ease(0.7f), 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(t->Ease(1), 1);
    EXPECT_FLOAT_EQ(t->Ease(0), 0);
    float peak = 0;
    // The scan lands on the key itself at i = 70, so the peak must reach 1.2.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, t->Ease(static_cast<float>(i) / 100));
    EXPECT_GE(peak, 1.2f);
}

TEST(ToolkitTweens, ApplyTheirValuesToTheTargets) {
    Harness h(0.1);
    auto* canvas = ui_test::MakeCanvas();
    auto* box = ui_test::MakeBox(canvas->transform(), "Box", {100, 100}, {10, 10});
    SceneObject* obj = box->gameObject();
    auto* img = obj->AddComponent<Image>();
    img->color = {0.2f, 0.4f, 0.6f, 0.3f};

    // No step is run before the checks, so the end value must be applied inside Begin. Only alpha
    // may change; the colour channels stay.
    auto* alpha = AlphaTween::Begin(obj, 0, 1);  // no duration: at once, and stopped
    EXPECT_FLOAT_EQ(img->color.a, 1);
    EXPECT_FLOAT_EQ(img->color.r, 0.2f);
    EXPECT_FALSE(alpha->enabled());

    AlphaTween::Begin(obj, 1, 0);
    auto* move = PositionTween::Begin(obj, 1, {300, 100, 0});
    auto* grow = ScaleTween::Begin(obj, 1, {3, 3, 1});
    auto* turn = RotationTween::Begin(obj, 1, {0, 0, 180});
    auto* tint = ColorTween::Begin(obj, 1, {1, 1, 1, 0});
    tint->SetEnabled(false);  // alpha and colour would fight over the same image
    // Halfway through, each tween is midway from the value it found to its target: x from 100 to
    // 300 gives 200, scale from 1 to 3 gives 2, and the turn gives 90.
    h.Step(5);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(box->anchoredPosition.x, 200, 1e-3f);
    EXPECT_NEAR(obj->transform()->localScale().x, 2, 1e-4f);
    EXPECT_NEAR(obj->transform()->localEulerAngles().z, 90, 1e-2f);

    // Writes the end value straight to the image, even though this tween is disabled.
    tint->SetCurrentValueToEnd();
    EXPECT_EQ(img->color, glm::vec4(1, 1, 1, 0));
    // Goes the other way and takes the box's present position as the new target, so x becomes 200.
    move->SetEndToCurrentValue();
    EXPECT_NEAR(move->to.x, 200, 1e-3f);
    EXPECT_FLOAT_EQ(move->to.y, 100);
    grow->SetCurrentValueToStart();
    EXPECT_EQ(obj->transform()->localScale(), glm::vec3(1));
    (void)turn;
}

TEST(ToolkitTweens, AlphaTweenPrefersTheFadeGroup) {
    Harness h(0.1);
    auto* obj = SceneObject::Create("Panel");
    auto* group = obj->AddComponent<FadeGroup>();
    auto* label = obj->AddComponent<Text>();
    AlphaTween::Begin(obj, 1, 0.0f)->delay = 0;
    h.Step(5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // The object has both a fade group and a text. Only the group is faded; changing the label as
    // well would fade it twice.
    EXPECT_FLOAT_EQ(label->color.a, 1);
}

}  // namespace
