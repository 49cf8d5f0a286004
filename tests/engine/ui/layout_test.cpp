/*
 * Builds small canvas trees, runs a layout or draw-list pass, and compares pixel rectangles, draw
 * order, pointer hits and canvas links with values worked out by hand. Coordinates start at the
 * bottom left with y going up, on a 1280 x 720 screen unless a test resizes it. Changing a field
 * shows in screenRect only after UiSystem::Layout or CollectDrawList has run, so each test
 * changes, lays out, then reads. The last test counts layout walks, to show that an unchanged
 * scene keeps its layout and a changed one does not.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using testing_support::Harness;
using ui_test::MakeBox;
using ui_test::MakeCanvas;

namespace {

// Here x and y are the lower left corner in pixels. The tolerance of a thousandth of a pixel
// absorbs float rounding from anchors and scaling.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(UiLayout, AnchorsPivotAndOffsetsPlaceRectanglesInPixels) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* panel = RectTransform::Create("Panel", canvas->transform());
    panel->SetAnchors({0.25f, 0.5f}, {0.75f, 1});  // 640 x 360 in the top half
    panel->sizeDelta = {-40, -20};                 // 20 / 10 in from each edge
    auto* corner = RectTransform::Create("Corner", panel->transform());
    // The anchor is the panel's top right corner at (940, 710). The pivot is the box's own top
    // right, so the offset puts that corner at (935, 705), and taking off 50 x 30 gives (885,
    // 675).
    corner->SetAnchor({1, 1});
    corner->pivot = {1, 1};
    corner->anchoredPosition = {-5, -5};
    corner->sizeDelta = {50, 30};
    auto* fill = RectTransform::Create("Fill", panel->transform());
    fill->Stretch();
    UiSystem::Layout();

    ExpectRect(panel->screenRect(), 340, 370, 600, 340);
    ExpectRect(corner->screenRect(), 885, 675, 50, 30);
    ExpectRect(fill->screenRect(), 340, 370, 600, 340);
    EXPECT_EQ(panel->canvas(), canvas);
    EXPECT_TRUE(corner->ContainsScreenPoint({900, 690}));
    // This point is 5 pixels left of the corner box but still inside the panel, so a test against
    // the parent's rectangle would wrongly pass it.
    EXPECT_FALSE(corner->ContainsScreenPoint({880, 690}));
}

TEST(UiLayout, ReferenceResolutionScalesUnitsToTheScreen) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Match 0 follows the width ratio to the 1280 x 720 reference and match 1 the height ratio. At
    // 2560 x 720 the ratios are 2 and 1, and halfway between them in log space is the square root
    // of 2, not 1.5.
    const Case cases[] = {
        {1280, 720, 0.5f, 1},
        {2560, 1440, 0.5f, 2},
        {2560, 720, 0, 2},
        {2560, 720, 1, 1},
        {2560, 720, 0.5f, std::sqrt(2.0f)},  // blended in log space
        {720, 1280, 1, 1280.0f / 720.0f},
    };
    for (const Case& c : cases) {
        Harness h;
        // The size is set before the layout that reads it; the box below is given in canvas units
        // and only the scale turns it into pixels.
        Screen::SetSize(c.w, c.h);
        auto* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        auto* box = RectTransform::Create("Box", canvas->transform());
        box->SetAnchor({0, 0});
        box->pivot = {0, 0};
        box->anchoredPosition = {10, 20};
        box->sizeDelta = {100, 50};
        UiSystem::Layout();
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(box->screenRect(), 10 * c.scale, 20 * c.scale, 100 * c.scale, 50 * c.scale);
        EXPECT_NEAR(box->rectSize().x, 100, 1e-3f);  // canvas units stay put
    }
}

TEST(UiLayout, ScaleAndRotationActAboutThePivotAndReachChildren) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* box = MakeBox(canvas->transform(), "Box", {200, 200}, {100, 40});
    auto* child = RectTransform::Create("Child", box->transform());
    child->SetAnchor({1, 0.5f});  // right edge of the box
    child->sizeDelta = {10, 10};
    // The box grows about its centre (200, 200), from 100 x 40 to 200 x 80. The child's centre sat
    // 50 to the right of it, so it moves to 100 away at x = 300, and its own size doubles to 20.
    box->transform()->SetLocalScale({2, 2, 1});
    UiSystem::Layout();
    ExpectRect(box->screenRect(), 100, 160, 200, 80);
    ExpectRect(child->screenRect(), 290, 190, 20, 20);

    box->transform()->SetLocalScale({1, 1, 1});
    // A quarter turn does not change screenRect, which stays the unturned rectangle; the angle is
    // reported by screenRotation. The child's offset of (50, 0) from the centre becomes (0, 50),
    // which puts it at (200, 250).
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    UiSystem::Layout();
    EXPECT_NEAR(box->screenRotation(), 90, 1e-3f);
    ExpectRect(box->screenRect(), 150, 180, 100, 40);         // turned about its own centre
    EXPECT_NEAR(child->screenRect().center().x, 200, 1e-3f);  // the right edge now points up
    EXPECT_NEAR(child->screenRect().center().y, 250, 1e-3f);
    // Both points lie 45 from the centre. The turned box reaches 50 up and down but only 20 to
    // each side, so the hit test has to undo the rotation first.
    EXPECT_TRUE(box->ContainsScreenPoint({200, 245}));   // inside the turned box
    EXPECT_FALSE(box->ContainsScreenPoint({245, 200}));  // inside the unturned one only
}

TEST(UiLayout, TableRepositionsChildrenInRowsAndFollowsTheirSizes) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* table = MakeBox(canvas->transform(), "Table", {640, 360}, {400, 400});
    auto* layout = table->gameObject()->AddComponent<TableLayout>();
    layout->columns = 2;
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    RectTransform* cells[3];
    for (int i = 0; i < 3; ++i)
        cells[i] = MakeBox(table->transform(), "Cell" + std::to_string(i), {0, 0}, {100, 50});
    auto* hidden = MakeBox(table->transform(), "Hidden", {0, 0}, {100, 50});
    hidden->gameObject()->SetActive(false);
    cells[1]->sizeDelta = {140, 50};  // widens the second column
    // This is a request that the next layout carries out and then clears, so a later change of
    // size needs a new request.
    layout->repositionNow = true;
    UiSystem::Layout();

    EXPECT_FALSE(layout->repositionNow);
    // The table's top-left corner is at (440, 560).
    ExpectRect(cells[0]->screenRect(), 440, 510, 100, 50);
    // The second column starts after a width of 100 and a gap of 10, at 440 + 110 = 550. The
    // second row lies one height and one gap lower, at 560 - 50 - 5 - 50 = 455.
    ExpectRect(cells[1]->screenRect(), 550, 510, 140, 50);
    ExpectRect(cells[2]->screenRect(), 440, 455, 100, 50);
}

TEST(UiLayout, DrawListKeepsCanvasAndHierarchyOrder) {
    Harness h;
    // The canvases are created in the opposite order to their sorting, so a list in creation order
    // would put A before B and fail.
    auto* front = MakeCanvas(5);
    auto* back = MakeCanvas(-1);
    auto* a = MakeBox(front->transform(), "A", {100, 100}, {10, 10});
    a->gameObject()->AddComponent<Image>();
    auto* label = a->gameObject()->AddComponent<Text>();
    label->SetText("<b>hi</b>");
    label->fontSize = 20;
    auto* b = MakeBox(back->transform(), "B", {100, 100}, {10, 10});
    b->gameObject()->AddComponent<Image>();
    // C is a child of A, so it must come after both the image and the text of A, not between them.
    auto* c = MakeBox(a->transform(), "C", {0, 0}, {10, 10});
    c->gameObject()->AddComponent<Image>();
    auto* off = MakeBox(front->transform(), "Off", {0, 0}, {10, 10});
    // A disabled graphic yields no draw item, which is why four items are expected from five
    // graphics.
    off->gameObject()->AddComponent<Image>()->SetEnabled(false);

    const auto& items = UiSystem::CollectDrawList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object->name(), "B");
    EXPECT_EQ(items[1].object->name(), "A");
    EXPECT_EQ(items[1].kind, UiDrawKind::Image);
    EXPECT_EQ(items[2].kind, UiDrawKind::Text);
    // The markup is parsed for the list: the tags are gone and a single bold run remains.
    ASSERT_EQ(items[2].runs.size(), 1u);
    EXPECT_TRUE(items[2].runs[0].bold);
    EXPECT_FLOAT_EQ(items[2].fontSize, 20);
    EXPECT_EQ(items[3].object->name(), "C");

    // The label stays above its own background whichever was added first.
    auto* d = MakeBox(front->transform(), "D", {300, 100}, {10, 10});
    d->gameObject()->AddComponent<Text>()->SetText("over");
    d->gameObject()->AddComponent<Image>();
    const auto& again = UiSystem::CollectDrawList();
    ASSERT_EQ(again.size(), 6u);
    // D is a later sibling of A, so its two items follow C at 4 and 5, and the image comes first
    // although the text was added first.
    EXPECT_EQ(again[4].object->name(), "D");
    EXPECT_EQ(again[4].kind, UiDrawKind::Image);
    EXPECT_EQ(again[5].kind, UiDrawKind::Text);
    EXPECT_EQ(UiSystem::Raycast({300, 100}), d->gameObject());
}

TEST(UiLayout, MaskClipsDrawingAndPointer) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* view = MakeBox(canvas->transform(), "View", {100, 100}, {100, 100});
    view->gameObject()->AddComponent<RectMask>();
    // The position is measured from the lower left corner of View at (50, 50), so Wide is centred
    // at (150, 100) and spans x from 50 to 250. The mask ends at x = 150: 140 hits and 160 does
    // not.
    auto* wide = MakeBox(view->transform(), "Wide", {100, 50}, {200, 20});
    wide->gameObject()->AddComponent<Image>();

    const auto& items = UiSystem::CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].clipped);
    ExpectRect(items[0].clip, 50, 50, 100, 100);
    EXPECT_EQ(UiSystem::Raycast({140, 100}), wide->gameObject());
    EXPECT_EQ(UiSystem::Raycast({160, 100}), nullptr);  // drawn past the mask, not there
}

// A rectangle names the canvas of the last pass that reached it, and none once no active
// canvas is above it any more (the autoplay driver taps only widgets that have one).
TEST(UiLayout, RectangleForgetsItsCanvasWhenNoLongerBelowAnActiveOne) {
    Harness h;
    auto* canvas = MakeCanvas();
    auto* panel = MakeBox(canvas->transform(), "Panel", {100, 100}, {50, 50});
    auto* moved = MakeBox(canvas->transform(), "Moved", {300, 100}, {50, 50});
    UiSystem::Layout();
    ASSERT_EQ(panel->canvas(), canvas);
    ASSERT_EQ(moved->canvas(), canvas);

    // The two boxes lose their canvas in different ways, one because the canvas is disabled and
    // one because it is moved out to the root. Neither link changes until the next layout pass.
    canvas->SetEnabled(false);
    moved->transform()->SetParent(nullptr);
    UiSystem::Layout();
    EXPECT_EQ(panel->canvas(), nullptr);
    EXPECT_EQ(moved->canvas(), nullptr);
    // Having been laid out once is remembered separately, so laidOut does not tell whether a
    // rectangle still has a canvas.
    EXPECT_TRUE(panel->laidOut());

    canvas->SetEnabled(true);
    UiSystem::Layout();
    // Enabling the canvas brings back only what is still below it; the moved box stays without
    // one.
    EXPECT_EQ(panel->canvas(), canvas);
    EXPECT_EQ(moved->canvas(), nullptr);

    // A destroyed canvas leaves no stale name behind either.
    Destroy(canvas);
    // Destruction is carried out as the frame ends, so a step has to run before the layout. Only
    // the canvas component goes; the panel lives on and can still be asked.
    h.Step();
    UiSystem::Layout();
    EXPECT_EQ(panel->canvas(), nullptr);
}

TEST(UiLayout, RightToLeftMirrorsTheLayoutExceptWhatKeepsItsSide) {
    Harness h;
    auto* canvas = MakeCanvas();
    // A row at the left edge: an arrow icon at its left end and a caption aligned left.
    auto* row = RectTransform::Create("Row", canvas->transform());
    row->SetAnchors({0, 0.5f}, {0, 0.5f});
    row->pivot = {0, 0.5f};
    row->anchoredPosition = {40, 0};
    row->sizeDelta = {400, 60};
    auto* arrow = MakeBox(row->transform(), "Arrow", {30, 30}, {40, 40});
    auto* arrowImg = arrow->gameObject()->AddComponent<Image>();
    arrowImg->flipInRightToLeft = true;
    auto* caption = RectTransform::Create("Caption", row->transform());
    caption->SetAnchors({0, 0}, {1, 1});
    // The caption is inset 60 from the row's left edge and fills the rest, so it covers x from 100
    // to 440, which is 340 wide.
    caption->SetOffsets({60, 0}, {0, 0});
    auto* text = caption->gameObject()->AddComponent<Text>();
    text->SetText("Sound");
    text->alignment = TextAnchor::MiddleLeft;
    auto* bar = MakeBox(canvas->transform(), "Bar", {200, 100}, {300, 20});
    auto* barImg = bar->gameObject()->AddComponent<Image>();
    barImg->type = ImageType::Filled;
    barImg->fillAmount = 0.3f;
    // Placed at a touch: stays where left to right puts it.
    auto* marker = MakeBox(canvas->transform(), "Marker", {100, 600}, {20, 20});
    marker->keepLeftToRight = true;
    marker->gameObject()->AddComponent<Image>();

    UiSystem::Layout();
    ExpectRect(row->screenRect(), 40, 330, 400, 60);
    ExpectRect(arrow->screenRect(), 50, 340, 40, 40);
    ExpectRect(caption->screenRect(), 100, 330, 340, 60);

    // Mirroring maps a left edge x to 1280 - x - width. The row goes from 40 to 1280 - 40 - 400 =
    // 840, the arrow from 50 to 1190, and the bar from 50 to 930.
    UiSystem::SetLayoutDirection(LayoutDirection::RightToLeft);
    const auto& items = UiSystem::CollectDrawList();
    ExpectRect(row->screenRect(), 840, 330, 400, 60);
    ExpectRect(arrow->screenRect(), 1190, 340, 40, 40);
    ExpectRect(caption->screenRect(), 840, 330, 340, 60);
    ExpectRect(bar->screenRect(), 930, 90, 300, 20);
    ExpectRect(marker->screenRect(), 90, 590, 20, 20);
    EXPECT_TRUE(row->mirrored());
    EXPECT_FALSE(marker->mirrored());
    // Finds an item by object name and returns a copy. A missing name is reported as a failure but
    // yields an empty item, so the checks after it still run.
    const auto item = [&](const std::string& name) {
        for (const UiDrawItem& it : items)
            if (it.object->name() == name) return it;
        ADD_FAILURE() << name << " is not drawn";
        return UiDrawItem{};
    };
    // Mirroring moves the arrow, but its picture is flipped only because the image asked for it.
    EXPECT_TRUE(item("Arrow").flipX);
    EXPECT_FALSE(item("Marker").flipX);
    // The draw item carries the mirrored alignment, so the caption's text hugs the right side of
    // its mirrored rectangle.
    EXPECT_EQ(item("Caption").alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(item("Bar").fillOrigin, 1);  // the bar fills from the right

    UiSystem::SetLayoutDirection(LayoutDirection::LeftToRight);
    UiSystem::Layout();
    // Returning to 40 shows that mirroring did not rewrite the row's own anchors or offset;
    // otherwise it would be mirrored twice.
    ExpectRect(row->screenRect(), 40, 330, 400, 60);
}

}  // namespace

namespace {

// A canvas with an overlay, and a panel with a fade group holding two boxes and a button in a
// table.
struct ChangeScene {
    Canvas* canvas;
    Canvas* overlay;
    RectTransform* panel;
    RectTransform* a;
    RectTransform* b;
    // The image on box A, which some changes disable, exclude from raycasts or destroy.
    Image* image;
    FadeGroup* fade;
    TableLayout* table;
};

// Builds the scene under the current harness and returns plain pointers into it, so they must not
// be used after that harness is gone.
ChangeScene BuildChangeScene() {
    ChangeScene s{};
    s.canvas = MakeCanvas();
    s.overlay = MakeCanvas(1);
    // The badge gives the overlay something to draw, so changing the overlay's order or disabling
    // it affects the result.
    MakeBox(s.overlay->transform(), "Badge", {50, 50}, {20, 20})->gameObject()->AddComponent<Image>();
    s.panel = MakeBox(s.canvas->transform(), "Panel", {640, 360}, {600, 400});
    s.fade = s.panel->gameObject()->AddComponent<FadeGroup>();
    s.table = s.panel->gameObject()->AddComponent<TableLayout>();
    s.table->columns = 2;
    s.a = MakeBox(s.panel->transform(), "A", {0, 0}, {80, 40});
    s.b = MakeBox(s.panel->transform(), "B", {0, 0}, {60, 60});
    s.image = s.a->gameObject()->AddComponent<Image>();
    s.b->gameObject()->AddComponent<Image>();
    auto* button = MakeBox(s.panel->transform(), "Button", {0, 0}, {120, 50});
    button->gameObject()->AddComponent<Image>();
    button->gameObject()->AddComponent<Button>();
    // Places the children at once; they were all created at the same spot.
    s.table->Reposition();
    return s;
}

}  // namespace

// A layout is kept while nothing it read changed; every kind of change below makes a fresh one,
// and checking compares each kept layout with a fresh one.
TEST(UiLayout, AKeptLayoutSeesEveryChangeItDependsOn) {
    struct Case {
        const char* name;
        // Runs when a layout of the scene has already been kept, so it must touch only what its
        // case is about.
        std::function<void(ChangeScene&)> change;
        bool sweep = false;  // let the frame end (destruction) before the next layout
    };
    const Case cases[] = {
        {"anchored position", [](ChangeScene& s) { s.a->anchoredPosition.x += 5; }},
        {"size",
         [](ChangeScene& s) {
             s.panel->sizeDelta = {500, 300};
         }},
        {"parent and child",
         [](ChangeScene& s) {
             s.panel->sizeDelta = {500, 300};
             s.a->sizeDelta = {10, 10};
         }},
        {"pivot",
         [](ChangeScene& s) {
             s.panel->pivot = {0, 0};
         }},
        {"anchors",
         [](ChangeScene& s) {
             s.b->SetAnchors({0, 0}, {1, 1});
         }},
        {"scale",
         [](ChangeScene& s) {
             s.panel->transform()->SetLocalScale({2, 1, 1});
         }},
        {"rotation",
         [](ChangeScene& s) {
             s.a->transform()->SetLocalEulerAngles({0, 0, 30});
         }},
        {"deactivated", [](ChangeScene& s) { s.a->gameObject()->SetActive(false); }},
        {"disabled", [](ChangeScene& s) { s.image->SetEnabled(false); }},
        {"raycast target", [](ChangeScene& s) { s.image->raycastTarget = false; }},
        {"fade alpha", [](ChangeScene& s) { s.fade->alpha = 0.5f; }},
        {"fade blocks", [](ChangeScene& s) { s.fade->blocksRaycasts = false; }},
        {"fade interactable", [](ChangeScene& s) { s.fade->interactable = false; }},
        {"fade restarts",
         [](ChangeScene& s) {
             s.fade->alpha = 0.5f;
             // The layout in between makes the kept one include the faded group, so the nested
             // group that ignores its parents is judged against that state.
             UiSystem::Layout();
             s.a->gameObject()->AddComponent<FadeGroup>()->ignoreParentGroups = true;
         }},
        {"component added", [](ChangeScene& s) { s.panel->gameObject()->AddComponent<Image>(); }},
        {"child added",
         [](ChangeScene& s) {
             MakeBox(s.panel->transform(), "C", {5, 5}, {10, 10});
         }},
        {"marked destroyed", [](ChangeScene& s) { Destroy(s.b->gameObject()); }},
        {"destroyed", [](ChangeScene& s) { Destroy(s.b->gameObject()); }, true},
        {"component destroyed", [](ChangeScene& s) { Destroy(s.image); }, true},
        {"reparented", [](ChangeScene& s) { s.a->transform()->SetParent(s.overlay->transform(), false); }},
        {"sibling order", [](ChangeScene& s) { s.a->transform()->SetAsLastSibling(); }},
        {"mask added", [](ChangeScene& s) { s.a->gameObject()->AddComponent<RectMask>(); }},
        {"table asked",
         [](ChangeScene& s) {
             s.b->sizeDelta = {200, 60};
             // The new size is laid out first, leaving only the table's request to be noticed by
             // the last layout.
             UiSystem::Layout();
             s.table->repositionNow = true;
         }},
        {"sorting order", [](ChangeScene& s) { s.overlay->sortingOrder = -1; }},
        {"reference resolution",
         [](ChangeScene& s) {
             // Half the reference size on the same screen doubles the scale, though no rectangle's
             // own fields change.
             s.canvas->referenceResolution = {640, 360};
         }},
        {"canvas disabled", [](ChangeScene& s) { s.overlay->SetEnabled(false); }},
        {"screen", [](ChangeScene&) { Screen::SetSize(1000, 700); }},
        {"direction", [](ChangeScene&) { UiSystem::SetLayoutDirection(LayoutDirection::RightToLeft); }},
        {"kept left to right",
         [](ChangeScene& s) {
             UiSystem::SetLayoutDirection(LayoutDirection::RightToLeft);
             // Keeping left to right matters only in a mirrored layout, so one is made and kept
             // before the flag is set.
             UiSystem::Layout();
             s.a->keepLeftToRight = true;
         }},
    };
    // The mismatch counter is static, so later values are compared with this start and not with
    // zero.
    const uint64_t mismatches = UiSystem::KeptLayoutMismatches();
    UiSystem::SetCheckKeptLayouts(true);
    for (const Case& c : cases) {
        // A fresh scene for each case stops changes from adding up; several of them destroy
        // objects or reparent them.
        Harness h;
        ChangeScene s = BuildChangeScene();
        UiSystem::Layout();
        const uint64_t walks = UiSystem::LayoutWalks();
        // A second layout with nothing changed must reuse the first, so the walk count may not
        // move.
        UiSystem::Layout();
        EXPECT_EQ(UiSystem::LayoutWalks(), walks) << c.name << ": nothing changed, yet laid out again";
        c.change(s);
        if (c.sweep) h.Step();
        UiSystem::Layout();
        // More than before, not exactly one more, because some changes run a layout of their own.
        EXPECT_GT(UiSystem::LayoutWalks(), walks) << c.name;
        // A new walk alone does not prove the result right; this fails if any kept layout differed
        // from a fresh one.
        EXPECT_EQ(UiSystem::KeptLayoutMismatches(), mismatches) << c.name;
    }
    // The setting is static too, so it is switched off again for the tests that follow.
    UiSystem::SetCheckKeptLayouts(false);
}
