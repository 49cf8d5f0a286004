/*
 * Drives the UI widgets end to end: a test builds a small tree of boxes on a canvas, steps frames
 * or feeds touches through the harness, then checks widget state, raised events or the collected
 * draw list. The harness is created before the scene objects, and where a test sends touches it
 * steps a frame first. Clicks and toggle changes go into a string log, so the tests can assert
 * both the order of events and that none came. Positions are canvas units from the parent's
 * bottom-left corner, which is why the expected hits can be worked out by hand from centres and
 * sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing_support::Harness;
using ui_test::MakeBox;
using ui_test::MakeCanvas;

namespace {

// Returns the first item that matches both name and kind, or null when the object draws nothing of
// that kind. The pointer goes into `items`, so it is good only while that vector is alive and
// unchanged.
const UiDrawItem* ItemOf(const std::vector<UiDrawItem>& items, const std::string& name, UiDrawKind kind) {
    for (const auto& it : items)
        if (it.object->name() == name && it.kind == kind) return &it;
    return nullptr;
}

// A button with an image, clicks counted into `log` under its name.
Button* MakeButton(Transform* parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                   std::vector<std::string>& log) {
    auto* rt = MakeBox(parent, name, center, size);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    // `name` is copied into the handler but `log` is held by reference, so the caller's vector
    // must still exist whenever the button is clicked.
    b->onClick += [&log, name] { log.push_back(name); };
    return b;
}

TEST(UiFadeGroup, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* outer = MakeBox(canvas->transform(), "Outer", {640, 360}, {400, 400});
    // Outer and Inner each halve the alpha, so whatever hangs below both is drawn at 0.5 * 0.5 =
    // 0.25 of its own alpha.
    outer->gameObject()->AddComponent<FadeGroup>()->alpha = 0.5f;
    auto* inner = MakeBox(outer->transform(), "Inner", {100, 100}, {50, 50});
    inner->gameObject()->AddComponent<FadeGroup>()->alpha = 0.5f;
    auto* img = MakeBox(inner->transform(), "Img", {10, 10}, {10, 10})->gameObject()->AddComponent<Image>();
    img->color = {1, 0, 0, 0.8f};
    auto* label =
        MakeBox(inner->transform(), "Label", {10, 10}, {10, 10})->gameObject()->AddComponent<Text>();
    // The colour tag splits the label into two runs, "a " and "b". The second has alpha 0x80, that
    // is 128/255 or about 0.502, and ends near 0.125 after the fade.
    label->SetText("a <color=#00FF0080>b</color>");
    auto* fresh = MakeBox(inner->transform(), "Fresh", {10, 10}, {10, 10});
    // Fresh sits under the same two groups as Img, but its own group cuts the chain, so its image
    // stays at alpha 1 instead of 0.25.
    fresh->gameObject()->AddComponent<FadeGroup>()->ignoreParentGroups = true;
    fresh->gameObject()->AddComponent<Image>();

    const auto& items = UiSystem::CollectDrawList();
    const UiDrawItem* i = ItemOf(items, "Img", UiDrawKind::Image);
    const UiDrawItem* t = ItemOf(items, "Label", UiDrawKind::Text);
    const UiDrawItem* f = ItemOf(items, "Fresh", UiDrawKind::Image);
    // Stops here if an item is absent, because the checks below dereference all three pointers.
    ASSERT_TRUE(i && t && f);
    EXPECT_FLOAT_EQ(i->color.a, 0.8f * 0.25f);
    // The groups scale alpha only; red keeps its full value.
    EXPECT_FLOAT_EQ(i->color.r, 1);
    ASSERT_EQ(t->runs.size(), 2u);
    EXPECT_FLOAT_EQ(t->RunColor(t->runs[0]).a, 0.25f);
    EXPECT_NEAR(t->RunColor(t->runs[1]).a, (128 / 255.0f) * 0.25f, 1e-5f);  // its own alpha, faded
    EXPECT_FLOAT_EQ(f->color.a, 1);
    EXPECT_FLOAT_EQ(inner->gameObject()->GetComponent<FadeGroup>()->EffectiveAlpha(), 0.25f);

    // With Outer at 0 the product for Img is 0 whatever Inner says, and the image is left out of
    // the list altogether rather than listed as transparent.
    outer->gameObject()->GetComponent<FadeGroup>()->alpha = 0;
    EXPECT_EQ(ItemOf(UiSystem::CollectDrawList(), "Img", UiDrawKind::Image), nullptr);  // nothing to draw
}

TEST(UiFadeGroup, InteractableAndBlocksRaycastsReachButtonsBelow) {
    Harness h;
    std::vector<std::string> log;
    auto* canvas = MakeCanvas();
    MakeButton(canvas->transform(), "Under", {200, 200}, {100, 100}, log);
    auto* panel = MakeBox(canvas->transform(), "Panel", {200, 200}, {300, 300});
    auto* group = panel->gameObject()->AddComponent<FadeGroup>();
    // The centre is relative to the panel, which spans 50..350 on both axes, so (150, 150) lands
    // at canvas (200, 200). Over therefore covers Under exactly, and one tap position tests both.
    auto* over = MakeButton(panel->transform(), "Over", {150, 150}, {100, 100}, log);
    h.Step();

    // The flag is set on the panel's group, not on the button, so the button has to pick it up
    // from its parent.
    group->interactable = false;
    h.Tap({200, 200});
    EXPECT_TRUE(log.empty());  // the locked button still catches the touch
    h.Step(10);                // let the tint fade in
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_EQ(over->state(), SelectionState::Disabled);
    EXPECT_EQ(over->targetGraphic->tint(), over->colors.disabledColor);

    // The group is still not interactable. Only its hold on touches is dropped, so the same tap
    // now passes Over and reaches Under.
    group->blocksRaycasts = false;
    h.Tap({200, 200});
    EXPECT_EQ(log, std::vector<std::string>{"Under"});
}

TEST(UiPointer, ClickGoesToTheTopmostWidgetOnlyWhenPressAndReleaseLandOnIt) {
    Harness h;
    std::vector<std::string> log;
    auto* low = MakeCanvas(0);
    auto* high = MakeCanvas(1);
    // Spans on both axes: Back 100..300, Front 200..300, Sibling 120..180. So (260, 260) is in
    // Front and Back, (120, 120) is the corner of Sibling and also in Back, and (290, 120) is in
    // Back alone.
    MakeButton(low->transform(), "Back", {200, 200}, {200, 200}, log);
    MakeButton(high->transform(), "Front", {250, 250}, {100, 100}, log);
    auto* later = MakeButton(low->transform(), "Sibling", {150, 150}, {60, 60}, log);
    h.Step();

    h.Tap({260, 260});  // front canvas wins over the back one
    h.Tap({120, 120});  // a later sibling is drawn over an earlier one
    h.Tap({290, 120});  // only the back button is here
    EXPECT_EQ(log, (std::vector<std::string>{"Front", "Sibling", "Back"}));

    log.clear();
    h.Press({290, 120});
    h.Step();
    h.Move({50, 50});  // release off every widget
    h.Release({50, 50});
    h.Step(2);
    // This time the release does land on a button, Front, but the press began on Back. Neither may
    // count it as a click.
    h.Press({290, 120});
    h.Step();
    h.Release({260, 260});  // released over another button
    h.Step(2);
    EXPECT_TRUE(log.empty());

    later->SetInteractable(false);
    h.Tap({120, 120});
    EXPECT_TRUE(log.empty());  // a disabled button on top swallows the click
    later->targetGraphic->raycastTarget = false;
    h.Tap({120, 120});
    EXPECT_EQ(log, std::vector<std::string>{"Back"});  // a graphic that does not catch lets it through
}

// Remembers whether the game would have treated the touch as its own.
class TouchProbe : public Component {
public:
    // One entry for each frame that has at least one touch; frames without touches add nothing, so
    // idle steps do not shift the expected sequence.
    std::vector<bool> overUi;

protected:
    void OnUpdate() override {
        if (Input::touchCount() > 0) overUi.push_back(UiSystem::IsPointerOverUi());
    }
};

TEST(UiPointer, TouchOnAWidgetIsOverUiFromItsFirstFrameToItsRelease) {
    Harness h;
    std::vector<std::string> log;
    auto* canvas = MakeCanvas();
    MakeButton(canvas->transform(), "Button", {200, 200}, {100, 100}, log);
    auto* probe = SceneObject::Create("Probe")->AddComponent<TouchProbe>();
    h.Step();

    h.Press({200, 200});
    h.Step();
    h.Move({600, 600});  // dragged off the button: still a UI press
    h.Step();
    h.Release({600, 600});
    h.Step(2);
    h.Tap({600, 600});
    // The first three entries come from the press that began on the button, including the frames
    // at (600, 600). The last two come from the tap that began there, on empty canvas, so where a
    // touch starts decides the answer.
    EXPECT_EQ(probe->overUi, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(UiSystem::IsPointerOverUi());
}

// Takes pointer events without being a button or having a graphic, so its counts show what reaches
// a plain handler from a child that was hit.
class ClickCounter : public Component, public PointerHandler {
public:
    int downs = 0, ups = 0, clicks = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

TEST(UiPointer, EventsBubbleToTheNearestHandlerAbove) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* card = MakeBox(canvas->transform(), "Card", {200, 200}, {100, 100});
    auto* counter = card->gameObject()->AddComponent<ClickCounter>();
    // The card spans 150..250, so the icon's centre is at canvas (200, 200) and it covers
    // 190..210. The tap at (200, 200) hits the icon's image, and the events climb to the card's
    // counter.
    auto* icon = MakeBox(card->transform(), "Icon", {50, 50}, {20, 20});
    icon->gameObject()->AddComponent<Image>();
    h.Step();
    h.Tap({200, 200});
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(counter->clicks, 1);
    h.Tap({160, 160});  // inside the card but it has no graphic of its own
    EXPECT_EQ(counter->clicks, 1);
}

TEST(UiSlider, ValueIsClampedAndRaisesOnlyOnChange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expect;
        // Events expected from the first SetValue; ignored when the slider already starts at
        // `expect`, since then nothing changes.
        int raises;
    };
    // The rows cover a plain value, clamping at both ends, rounding to whole numbers (3.4 gives 3,
    // 3.6 gives 4, 12 is cut to 10), a negative range, and NAN, which must leave the value at 0
    // without an event.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f, 1},    {0, 1, false, 2, 1, 1},    {0, 1, false, -3, 0, 0},
        {0, 10, true, 3.4f, 3, 1},       {0, 10, true, 3.6f, 4, 1}, {0, 10, true, 12, 10, 1},
        {-1, 1, false, -0.5f, -0.5f, 1}, {0, 1, false, NAN, 0, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        auto* s = SceneObject::Create("Slider")->AddComponent<Slider>();
        s->SetRange(c.min, c.max);
        s->SetWholeNumbers(c.whole);
        // Read after the range and whole-number settings, which may themselves move the value, and
        // before the handler is added, so only SetValue is counted.
        const float start = s->value();
        std::vector<float> seen;
        s->onValueChanged += [&](float v) { seen.push_back(v); };
        s->SetValue(c.set);
        SCOPED_TRACE(testing::Message() << "[" << c.min << "," << c.max << "] set " << c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expect);
        EXPECT_EQ(static_cast<int>(seen.size()), start == c.expect ? 0 : c.raises);
        // back() on an empty vector is undefined, and the rows that raise nothing leave `seen`
        // empty.
        if (!seen.empty()) {
            EXPECT_FLOAT_EQ(seen.back(), c.expect);
        }
        s->SetValue(c.set);  // same value again: no event
        EXPECT_EQ(static_cast<int>(seen.size()), start == c.expect ? 0 : c.raises);
    }
}

TEST(UiSlider, NarrowingTheRangeClampsTheValueAndDraggingFollowsThePointer) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* track = MakeBox(canvas->transform(), "Track", {300, 100}, {200, 20});  // x 200..400
    track->gameObject()->AddComponent<Image>();
    auto* fill = RectTransform::Create("Fill", track->transform());
    fill->Stretch();
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->SetRange(0, 100);
    s->SetValue(80);
    std::vector<float> seen;
    s->onValueChanged += [&](float v) { seen.push_back(v); };
    // The value 80 no longer fits and drops to 50, which raises an event. 50 is the top of the new
    // range, so the fill reaches the full width.
    s->SetRange(0, 50);
    EXPECT_FLOAT_EQ(s->value(), 50);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);

    // Widening the range again keeps 50 and raises nothing. The press at x 250 then gives (250 -
    // 200) / 200 = 0.25 of the track, a value of 25.
    s->SetRange(0, 100);
    h.Step();
    h.Press({250, 100});
    h.Step();
    EXPECT_NEAR(s->value(), 25, 1e-3f);
    EXPECT_NEAR(fill->anchorMax.x, 0.25f, 1e-5f);
    h.Move({500, 100});  // past the end: clamped
    h.Step();
    h.Release({500, 100});
    h.Step();
    EXPECT_FLOAT_EQ(s->value(), 100);
    EXPECT_EQ(seen, (std::vector<float>{50, 25, 100}));
}

TEST(UiSlider, InARightToLeftLayoutTheValueGrowsFromTheRight) {
    Harness h;
    // Set before the tree is built. A centre of 980 on the 1280-wide canvas is mirrored to 1280 -
    // 980 = 300, hence the track at 200..400.
    UiSystem::SetLayoutDirection(LayoutDirection::RightToLeft);
    auto* canvas = MakeCanvas();
    auto* track = MakeBox(canvas->transform(), "Track", {980, 100}, {200, 20});  // mirrored: x 200..400
    track->gameObject()->AddComponent<Image>();
    auto* fill = RectTransform::Create("Fill", track->transform());
    // No size beyond the anchors, so the fill's width is exactly the share of the track that its
    // anchors span.
    fill->sizeDelta = {0, 0};
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect = fill;
    s->SetRange(0, 100);
    h.Step();
    // Measured from the right end, (400 - 350) / 200 = 0.25, so the value is 25. Read from the
    // left it would be 75.
    h.Press({350, 100});
    h.Step();
    EXPECT_NEAR(s->value(), 25, 1e-3f);
    // Brings the rectangles up to date with the value the press has just set, before they are
    // read.
    UiSystem::Layout();
    EXPECT_NEAR(fill->screenRect().xMin(), 350, 1e-3f);  // the fill runs from the right end
    EXPECT_NEAR(fill->screenRect().xMax(), 400, 1e-3f);
    h.Release({350, 100});
    h.Step();
}

TEST(UiToggle, ClickFlipsAndAGroupKeepsOneOn) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* groupObj = SceneObject::Create("Group", canvas->transform());
    auto* group = groupObj->AddComponent<ToggleGroup>();
    Toggle* toggles[2];
    Image* checks[2];
    std::vector<std::string> log;
    for (int i = 0; i < 2; ++i) {
        // The boxes are centred at x 100 and 300, so the taps at (300, 100) below hit the second
        // toggle only.
        auto* rt =
            MakeBox(groupObj->transform(), "T" + std::to_string(i), {100 + 200.0f * i, 100}, {100, 100});
        rt->gameObject()->AddComponent<Image>();
        checks[i] = RectTransform::Create("Check", rt->transform())->gameObject()->AddComponent<Image>();
        // The check mark must not catch touches itself; the box's own image is there for that.
        checks[i]->raycastTarget = false;
        toggles[i] = rt->gameObject()->AddComponent<Toggle>();
        toggles[i]->graphic = checks[i];
        // The starting state is set silently and before the toggle joins the group, so the log
        // holds only what the taps cause.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        toggles[i]->onValueChanged +=
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); };
        toggles[i]->SetGroup(group);
    }
    EXPECT_TRUE(checks[0]->enabled());
    EXPECT_FALSE(checks[1]->enabled());
    h.Step();
    h.Tap({300, 100});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(checks[1]->enabled());
    h.Tap({300, 100});  // the only one on may not switch off
    EXPECT_TRUE(toggles[1]->isOn());
    // One tap gives two events, the old toggle going off before the new one comes on. The refused
    // second tap adds none.
    EXPECT_EQ(log, (std::vector<std::string>{"0off", "1on"}));

    // The tap refused a moment ago is now accepted, which leaves the group with no toggle on.
    group->allowSwitchOff = true;
    h.Tap({300, 100});
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
