// The game's tweens (target rules, zero-duration begin, text colour kept while fading, size
// overshoot and table refresh) and the small UI behaviours.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/flow/action_on_select_view.h"
#include "game/flow/animator.h"
#include "game/flow/destroy_after_time.h"
#include "game/flow/enable_toggle.h"
#include "game/flow/language_choice.h"
#include "game/flow/object_hider.h"
#include "game/flow/ratio_panels.h"
#include "game/flow/rotator.h"
#include "game/flow/sample_rotation.h"
#include "game/flow/tap_click.h"
#include "game/flow/toggle_animation.h"
#include "game/flow/tween_alpha_canvas.h"
#include "game/flow/tween_color_canvas.h"
#include "game/flow/tween_rect_size.h"
#include "game/localization/localizator.h"
#include "game/localization/localize_ui_text.h"
#include "tests/game/flow/flow_fixture.h"

using namespace engine;
using namespace game;
using testing_support::Harness;

namespace {

// Makes an object that carries a RectTransform, for the tests that add UI components;
// SceneObject::Create is used where a plain object will do.
SceneObject* Widget(const char* name = "Widget") { return RectTransform::Create(name)->gameObject(); }

// With a duration of 0 no frame has to pass: Begin notes the present alpha 0.3 as the start,
// writes the end value 1, leaves red, green and blue alone and switches the tween off.
TEST(TweenAlphaCanvas, ZeroDurationAppliesTheEndAtOnceAndDisables) {
    Harness h;
    auto* obj = Widget();
    auto* image = obj->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0.3f};
    auto* t = TweenAlphaCanvas::Begin(obj, 0, 1);
    EXPECT_FLOAT_EQ(t->from, 0.3f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FALSE(t->enabled());
}

TEST(TweenAlphaCanvas, TargetsTheImageThenAMaterialThenTextThenAGroup) {
    Harness h;
    // Image and text on one object: the image wins.
    auto* both = Widget();
    auto* image = both->AddComponent<Image>();
    auto* text = both->AddComponent<Text>();
    TweenAlphaCanvas::Begin(both, 0, 0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->color.a, 1);

    auto* mesh = SceneObject::Create("Mesh");
    auto* r = mesh->AddComponent<MeshRenderer>();
    // The material is shared on purpose, to show that the start value 0.8 is read from it while
    // the write goes to the renderer's own instance.
    auto shared = Material::Create("Shared", {0.5f, 0.5f, 0.5f, 0.8f});
    r->SetSharedMaterial(shared);
    auto* t = TweenAlphaCanvas::Begin(mesh, 0, 0.1f);
    EXPECT_FLOAT_EQ(t->from, 0.8f);
    EXPECT_FLOAT_EQ(r->material()->color.a, 0.1f);
    EXPECT_FLOAT_EQ(shared->color.a, 0.8f);  // the renderer's own copy fades, not every user

    // Neither image, mesh nor text is present, so the group is the last choice. The start is noted
    // as 1 even though the group stands at 0.4.
    auto* panel = Widget();
    auto* group = panel->AddComponent<FadeGroup>();
    group->alpha = 0.4f;
    auto* g = TweenAlphaCanvas::Begin(panel, 0, 0.7f);
    EXPECT_FLOAT_EQ(g->from, 1);  // a group target reads as 1
    EXPECT_FLOAT_EQ(group->alpha, 0.7f);
    EXPECT_FLOAT_EQ(g->alphaGroup, 0.7f);
}

// The tween owns the alpha alone. It has to take the other channels from the text on every frame;
// a colour remembered from the start would undo changes made by others.
TEST(TweenAlphaCanvas, FadingTextKeepsItsColourAlsoWhenRecolouredMeanwhile) {
    Harness h;
    auto* obj = Widget();
    auto* text = obj->AddComponent<Text>();
    text->color = {1, 0.5f, 0, 1};
    auto* t = TweenAlphaCanvas::Begin(obj, 1, 0);
    t->ignoreTimeScale = true;
    // Halfway through a one second fade from 1 to 0, so about 0.5, give or take a few frames.
    h.StepSeconds(0.5);
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(text->color.g, 0.5f);
    // The new colour also puts alpha back to 1. One frame later it is below 0.5 again, so alpha
    // comes from the tween's progress and not from the value found on the text.
    text->color = {0, 1, 1, 1};  // another component recolours it
    h.Step();
    EXPECT_FLOAT_EQ(text->color.r, 0);
    EXPECT_FLOAT_EQ(text->color.g, 1);
    EXPECT_LT(text->color.a, 0.5f);
}

// The order is the reverse of the alpha tween's: with both on one object the text is coloured and
// the image stays white.
TEST(TweenColorCanvas, PrefersTheTextAndReadsBlackWithoutATarget) {
    Harness h;
    auto* obj = Widget();
    auto* image = obj->AddComponent<Image>();
    auto* text = obj->AddComponent<Text>();
    auto* t = TweenColorCanvas::Begin(obj, 0, {1, 0, 0, 1});
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(image->color, glm::vec4(1));
    // Changing from does nothing by itself; SetCurrentValueToStart writes it to the target.
    // Sampling at 0.5 between blue and red then gives half of each.
    t->from = {0, 0, 1, 1};
    t->SetCurrentValueToStart();
    EXPECT_EQ(text->color, glm::vec4(0, 0, 1, 1));
    t->Sample(0.5f, false);
    EXPECT_EQ(text->color, glm::vec4(0.5f, 0, 0.5f, 1));

    // With no target the colour reads as opaque black, and setting it must pass without harm.
    auto* bare = SceneObject::Create("Bare")->AddComponent<TweenColorCanvas>();
    EXPECT_EQ(bare->Color(), glm::vec4(0, 0, 0, 1));
    bare->SetColor({1, 1, 1, 1});  // nothing to write to
}

TEST(TweenRectSize, AnOvershootingFactorOvershootsAndTheTableAboveIsAskedToRepositionOnce) {
    Harness h;
    auto* list = Widget("List");
    auto* table = list->AddComponent<TableLayout>();
    auto* cell = RectTransform::Create("Cell", list->transform());
    cell->sizeDelta = {100, 50};
    auto* t = cell->gameObject()->AddComponent<TweenRectSize>();
    // Switched off because the test drives it by hand through Sample. The start is then copied
    // from the cell, 100 by 50.
    t->SetEnabled(false);
    t->SetStartToCurrentValue();
    t->to = {200, 50};
    t->updateTable = true;
    // At factor 1 the curve gives 1.2, so the width is 100 + 1.2 * 100 = 220. A clamped factor
    // would stop at 200. The height has the same start and end and stays 50.
    t->animationCurve = AnimationCurve::Linear(0, 0, 1, 1.2f);  // overshoots by a fifth
    t->Sample(1, false);
    EXPECT_FLOAT_EQ(cell->sizeDelta.x, 220);
    EXPECT_FLOAT_EQ(cell->sizeDelta.y, 50);
    EXPECT_TRUE(table->repositionNow);

    // The search for a table happens while sampling. When it finds none, the tween clears its own
    // flag and so does not search again on each frame.
    auto* lone = Widget("Lone")->AddComponent<TweenRectSize>();
    lone->updateTable = true;
    lone->Sample(0.5f, false);
    EXPECT_FALSE(lone->updateTable);  // no table above: stop looking
}

// The ratio is width over height. 360 by 720 gives 0.5, below all three, so 1.33 is nearest; 1280
// by 720 gives about 1.78. 700 by 400 gives 1.75, exactly 0.25 from both 1.5 and 2.0, and the
// earlier entry wins.
TEST(AspectRatioVariations, ShowsTheNearestPanelAndTheEarlierOneOnATie) {
    Harness h;
    struct Case {
        std::vector<float> ratios;
        glm::ivec2 screen;
        std::string shown;
    };
    for (const Case& c : {Case{{1.33f, 1.78f, 2.0f}, {360, 720}, "100"}, Case{{1.5f, 2.0f}, {700, 400}, "10"},
                          Case{{1.33f, 1.78f, 2.0f}, {1280, 720}, "010"}}) {
        Screen::SetSize(c.screen.x, c.screen.y);
        auto* v = SceneObject::Create("Variations")->AddComponent<AspectRatioVariations>();
        // The list is filled after the component was added, so the choice can only be made in the
        // step that follows.
        for (float r : c.ratios) v->Configs.push_back({SceneObject::Create("Panel"), r});
        h.Step();
        std::string shown;
        for (auto& cfg : v->Configs) shown += cfg.panel->activeSelf() ? '1' : '0';
        EXPECT_EQ(shown, c.shown) << c.screen.x << "x" << c.screen.y;
    }
    // An empty list has no nearest entry: the answer is -1, and the frame must get by without a
    // panel to show.
    auto* none = SceneObject::Create("None")->AddComponent<AspectRatioVariations>();
    h.Step();
    EXPECT_EQ(none->Nearest(1), -1);
}

TEST(UiBehaviours, HiderTogglesItsTargetAndEnableToggleSwitchesOn) {
    Harness h;
    auto* target = SceneObject::Create("Target");
    auto* hiderObj = SceneObject::Create("Hider");
    {
        BuildScope scope;  // the target is set before the hider's first enable, as in a scene
        hiderObj->AddComponent<ObjectHider>()->hiddenObject = target;
    }
    EXPECT_FALSE(target->activeSelf());
    // The target runs opposite to the hider: disabling the hider brings it back, enabling hides it
    // again.
    hiderObj->SetActive(false);
    EXPECT_TRUE(target->activeSelf());
    hiderObj->SetActive(true);
    EXPECT_FALSE(target->activeSelf());

    auto* toggle = Widget()->AddComponent<Toggle>();
    toggle->SetIsOn(false);
    auto* holder = SceneObject::Create("Holder");
    // The holder is made inactive before the component is added, so the toggle is assigned before
    // the first enable. This does the same job as the build scope above.
    holder->SetActive(false);
    holder->AddComponent<EnableToggle>()->toggle = toggle;
    EXPECT_FALSE(toggle->isOn());
    holder->SetActive(true);
    EXPECT_TRUE(toggle->isOn());
}

// A handle is used because the object disappears within the test. The delay is set inside a build
// scope, so it is in place before the component first runs.
TEST(UiBehaviours, DestroyAfterTimeCountsGameSeconds) {
    Harness h;
    Ref<SceneObject> obj = SceneObject::Create("Burst");
    {
        BuildScope scope;
        obj->AddComponent<DestroyAfterTime>()->timeBeforeDestroy = 0.5f;
    }
    // At half speed 0.8 s count as 0.4. Back at full speed 0.05 makes 0.45, still short of 0.5,
    // and another 0.1 passes it. Counting real seconds would already destroy the object in the
    // first stretch.
    Time::SetTimeScale(0.5f);
    h.StepSeconds(0.8);  // 0.4 game seconds
    EXPECT_TRUE(obj);
    Time::SetTimeScale(1);
    h.StepSeconds(0.05);
    EXPECT_TRUE(obj);
    h.StepSeconds(0.1);
    EXPECT_FALSE(obj);
}

TEST(UiBehaviours, RotatorsTurnByAFixedAnglePerFrame) {
    Harness h;
    auto* a = SceneObject::Create("A");
    a->AddComponent<Rotator>()->rotate = {0, 0, 2};
    auto* b = SceneObject::Create("B");
    b->AddComponent<SampleRotation>()->vectorRotation = {0, 3, 0};
    // Ten frames at 2 and 3 degrees make 20 and 30 whatever the frame length. Were the angles per
    // second, a third of a second would give less than one degree and one degree.
    h.SetDt(1.0 / 30);
    h.Step(10);
    EXPECT_NEAR(a->transform()->localEulerAngles().z, 20, 0.01);
    EXPECT_NEAR(b->transform()->localEulerAngles().y, 30, 0.01);
}

TEST(UiBehaviours, ToggleAnimationMirrorsTheToggleWhileEnabled) {
    Harness h;
    auto* obj = Widget();
    auto* toggle = obj->AddComponent<Toggle>();
    toggle->SetIsOn(false);
    auto* animator = obj->AddComponent<Animator>();
    auto* mirror = obj->AddComponent<ToggleAnimation>();
    EXPECT_FALSE(animator->GetBool("IsOn"));
    // No frame is stepped anywhere in this test, so the animator is updated by the change itself,
    // not by polling.
    toggle->SetIsOn(true);
    EXPECT_TRUE(animator->GetBool("IsOn"));
    // While disabled the mirror misses the change and the animator keeps its last value, true,
    // until the enable copies the toggle again.
    mirror->SetEnabled(false);
    toggle->SetIsOn(false);
    EXPECT_TRUE(animator->GetBool("IsOn"));
    mirror->SetEnabled(true);  // catches up on enable
    EXPECT_FALSE(animator->GetBool("IsOn"));
}

TEST(UiBehaviours, TapClickAndSelectViewAnswerClicks) {
    Harness h;
    flow_test::SoundLog sounds;
    auto* obj = Widget();
    auto* button = obj->AddComponent<Button>();
    obj->AddComponent<TapClick>();
    button->Click();
    EXPECT_EQ(sounds.Count("click"), 1);

    auto* canvas = SceneObject::Create("Canvas");
    // The item is 200 by 200 with no offset set, and the tap goes to the middle of the 1280 by 720
    // reference size. The step before it lets the canvas settle.
    canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    auto* item = RectTransform::Create("Item", canvas->transform());
    item->sizeDelta = {200, 200};
    item->gameObject()->AddComponent<Image>();
    int selected = 0;
    item->gameObject()->AddComponent<ActionOnSelectView>()->_onSelect.Subscribe([&] { ++selected; });
    h.Step();
    h.Tap({640, 360});
    EXPECT_EQ(selected, 1);
}

}  // namespace

namespace {

// No frame is stepped, so both labels must change inside Next and Previous. The play label has to
// remember "[play]", since after the first translation its text no longer contains the key.
TEST(LanguageChoice, StepsThroughTheLanguagesAndEveryLabelFollowsAtOnce) {
    Harness h;
    auto* play = Widget("Play");
    auto* text = play->AddComponent<Text>();
    text->SetText("[play]");
    play->AddComponent<LocalizeUIText>();
    auto* chooser = Widget("Language");
    auto* name = chooser->AddComponent<Text>();
    {
        BuildScope scope;
        chooser->AddComponent<LanguageChoice>()->label = name;
    }
    EXPECT_EQ(name->text(), "English");
    EXPECT_EQ(text->text(), "Play");
    // The wrap below depends on the length and order of this list: English first, German second,
    // Czech last.
    ASSERT_EQ(LanguageChoice::Offered().size(), 14u);

    auto* choice = chooser->GetComponent<LanguageChoice>();
    choice->Next();
    EXPECT_EQ(Localizator::CurrentLanguage(), engine::SystemLanguage::German);
    EXPECT_EQ(name->text(), "Deutsch");
    EXPECT_EQ(text->text(), "Spielen");
    EXPECT_EQ(Prefs::GetString(Localizator::kPrefsLang), "German");
    // The first call goes from German back to English, the second from the first entry round to
    // the last.
    choice->Previous();
    choice->Previous();  // wraps to the last language of the list
    EXPECT_EQ(Localizator::CurrentLanguage(), engine::SystemLanguage::Czech);
    EXPECT_EQ(name->text(), "Čeština");
}

}  // namespace
