// The consent window as the template builds it: a long text scrolls by drag within its bounds,
// the link opens the privacy address, declining quits without storing anything, and in both
// orientations every control lies on the screen.
#include "game/privacy/gdpr_window.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/privacy/policy.h"
#include "game/scenes/scroll_text.h"
#include "game/scenes/service_views.h"
#include "tests/support/harness.h"

using namespace engine;
using game::GDPRWrapper::GDPRWindow;
using game::GDPRWrapper::Policy;

namespace {

// Opens the window from its registered template and finds the controls by object name, so renaming
// an object in the template breaks these tests.
class ConsentWindow : public ::testing::Test {
protected:
    // The texts are static and set before the template is instantiated, so the window is built
    // with them. The two steps let it start and be laid out before a test reads any rectangle.
    void Open(std::string text) {
        Policy::start_text = std::move(text);
        Policy::agree_button = "Accept";
        game::scenes::RegisterServiceTemplates();
        Resources::Instantiate(Policy::kWindowTemplate);
        h.Step(2);
    }
    // Gives null for a missing object or component. The tests use the result directly, so a
    // renamed control shows up as a crash and not as a failed check.
    static RectTransform* Rect(const char* name) {
        SceneObject* o = SceneObject::Find(name);
        return o ? o->GetComponent<RectTransform>() : nullptr;
    }
    testing_support::Harness h;
};

TEST_F(ConsentWindow, ALongTextScrollsByDragWithinItsBoundsAndAShortOneDoesNot) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "Line " + std::to_string(i) + " of the consent text.\n";
    Open(longText);
    auto* viewport = Rect("TextViewport");
    auto* scroll = viewport->gameObject()->GetComponent<game::ui::ScrollText>();
    // Makes sure there is room to scroll, so that the 200-unit drag below is not cut short by the
    // end of the text.
    ASSERT_GT(scroll->ScrollRange(), 500);
    EXPECT_TRUE(SceneObject::Find("ScrollBar"));
    auto* content = scroll->content.Get();
    const glm::vec2 mid = viewport->screenRect().center();
    // Dragging up raises the content's y. The check asks for more than 100 of the 200 units,
    // leaving room for whatever the drag uses up before it starts to scroll.
    h.Swipe(mid, mid + glm::vec2(0, 200), 10);
    h.Step();
    const float moved = content->anchoredPosition.y;
    EXPECT_GT(moved, 100);
    // Ten drags of 300 make 3000 units on top of the first 200; the position must stop exactly at
    // the range.
    for (int i = 0; i < 10; ++i) h.Swipe(mid, mid + glm::vec2(0, 300), 5);
    h.Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, scroll->ScrollRange()) << "stops at the last line";
    // Twelve drags make 3600 units back, more than was dragged forward, so the position must stop
    // at zero.
    for (int i = 0; i < 12; ++i) h.Swipe(mid, mid - glm::vec2(0, 300), 5);
    h.Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0) << "and at the first";

    // The first window has to be gone before another is opened, because a second window removes
    // itself while one is present.
    Destroy(GDPRWindow::Instance->gameObject());
    h.Step();
    Open("Short.");
    EXPECT_FLOAT_EQ(Rect("TextViewport")->gameObject()->GetComponent<game::ui::ScrollText>()->ScrollRange(),
                    0);
    EXPECT_EQ(SceneObject::Find("ScrollBar"), nullptr);
}

TEST_F(ConsentWindow, TheLinkOpensThePrivacyAddressDecliningQuitsAndStoresNothing) {
    std::vector<std::string> opened;
    // The lambda holds a reference to the local `opened`, so the opener is reset before the test
    // ends.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    Policy::privacy_url = "https://example.com/privacy";
    Open("Text.");
    h.Tap(Rect("PrivacyLinkButton")->screenRect().center());
    h.Step();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
    h.Tap(Rect("DisagreeButton")->screenRect().center());
    h.Step();
    // Quitting is a request flag here, not an exit, so the test can go on and clear it.
    EXPECT_TRUE(Application::quitRequested());
    // A refusal leaves no entry at all rather than a stored "false".
    EXPECT_FALSE(Prefs::HasKey(Policy::kAcceptedKey));
    Application::ClearQuitRequest();
    Application::SetUrlOpener(nullptr);
    // A second window removes itself.
    Resources::Instantiate(Policy::kWindowTemplate);
    h.Step();
    EXPECT_EQ(FindObjectsOfType<GDPRWindow>().size(), 1u);
}

TEST_F(ConsentWindow, EveryControlIsOnScreenInLandscapeAndPortrait) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(960, 540)}) {
        Screen::SetSize(size.x, size.y);
        // The window is opened at the first size and kept, so the later sizes check that a live
        // window lays itself out again after a change of screen.
        if (!GDPRWindow::Instance) Open("Text.");
        h.Step(2);
        for (const char* name :
             {"Title", "TextViewport", "PrivacyLinkButton", "DisagreeButton", "AgreeButton"}) {
            const UiRect r = Rect(name)->screenRect();
            EXPECT_GE(r.x, 0) << name << " at " << size.x << "x" << size.y;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.width, size.x) << name;
            EXPECT_LE(r.y + r.height, size.y) << name;
        }
        // Checks one point: the centre of the agree button must not lie inside the decline button,
        // as a tap there would be ambiguous.
        EXPECT_FALSE(
            Rect("DisagreeButton")->screenRect().Contains(Rect("AgreeButton")->screenRect().center()));
    }
}

}  // namespace
