// The terms buttons: the service's address, else directUrl, else the no-internet notification;
// nothing opens before the privacy service has loaded.
#include "game/privacy/terms_button.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ads/notification.h"
#include "game/privacy/policy.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game::GDPRWrapper;
using game::Notification;
using game::NotificationType;

namespace {

TEST(TermsButton, OpensTheServiceAddressThenDirectUrlThenSaysThereIsNoInternet) {
    // The first row has every address filled in and still opens nothing, so it is isInit that
    // holds the click back. In the last row 7 matches neither term used above: no service address
    // is taken for it, and with directUrl empty only the notification is left.
    const struct {
        bool loaded;
        Terms term;
        const char* privacy;
        const char* tos;
        const char* direct;
        const char* opens;  // nullptr: the NoInternet notification instead
    } cases[] = {
        {false, Terms::PrivacyPolicy, "https://p/", "https://t/", "https://d/", nullptr},  // not loaded yet
        {true, Terms::PrivacyPolicy, "https://p/", "https://t/", "https://d/", "https://p/"},
        {true, Terms::TermsOfUse, "https://p/", "https://t/", "", "https://t/"},
        {true, Terms::TermsOfUse, "https://p/", " \t", "https://d/", "https://d/"},  // blank: fallback
        {true, Terms::PrivacyPolicy, "", "", "https://d/", "https://d/"},            // offline, nothing saved
        {true, Terms::PrivacyPolicy, "", "", "", nullptr},
        {true, static_cast<Terms>(7), "https://p/", "https://t/", "", nullptr},
    };
    for (const auto& c : cases) {
        testing_support::Harness h;
        Policy::ResetStatics();
        std::vector<std::string> opened;
        // The opener and the handler below write to locals of this loop pass through references,
        // so both are removed at the end of the pass, before those locals go.
        Application::SetUrlOpener([&](const std::string& u) {
            opened.push_back(u);
            return true;
        });
        int noInternet = 0;
        const auto sub = Notification::ShowNotification.Subscribe(
            [&](NotificationType t) { noInternet += t == NotificationType::NoInternet; });
        Policy::isInit = c.loaded;
        Policy::privacy_url = c.privacy;
        Policy::tos_url = c.tos;
        auto* obj = SceneObject::Create("Terms");
        obj->AddComponent<RectTransform>();
        auto* button = obj->AddComponent<Button>();
        auto* terms = obj->AddComponent<TermsButton>();
        terms->term = c.term;
        terms->directUrl = c.direct;
        // No frame is stepped between setup and click, so the click must already reach TermsButton
        // through the Button on the same object and see the fields set after AddComponent.
        button->Click();
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opens});
            EXPECT_EQ(noInternet, 0);
        } else {
            // opened.front() is evaluated only when the check fails, and then opened has an
            // element.
            EXPECT_TRUE(opened.empty()) << opened.front();
            EXPECT_EQ(noInternet, 1);
        }
        Application::SetUrlOpener(nullptr);
        Notification::ShowNotification.Unsubscribe(sub);
    }
}

}  // namespace

namespace {

// In the menu's settings dialog: with no address anywhere the button shows the no-internet toast.
TEST(TermsButton, TheMenuSettingsButtonsShowTheNoInternetToastWithoutAnAddress) {
    testing_support::Harness h;
    Policy::ResetStatics();
    game::RegisterScenes();
    SceneManager::LoadScene("menu");
    h.StepSeconds(1);
    // Without this the click would end in the same notification for another reason, as in the
    // first row of the table above.
    Policy::isInit = true;  // loaded offline, nothing saved
    // ASSERT cannot be used in a lambda that returns a value, so a missing object is recorded as a
    // failure and the tap goes to 0,0 instead of through a null pointer.
    auto center = [](const char* name) {
        SceneObject* o = SceneObject::Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<RectTransform>()->screenRect().center() : glm::vec2(0);
    };
    h.Tap(center("SettingsButton"));
    h.StepSeconds(0.5);
    h.Tap(center("PrivacyPolicyButton"));
    h.Step(2);
    SceneObject* toast = SceneObject::Find("NoInternetToast");
    ASSERT_NE(toast, nullptr);
    // Finding the toast object does not prove that it is shown, so the active flag of its View
    // child is checked.
    EXPECT_TRUE(toast->transform()->Find("View")->gameObject()->activeSelf());
}

}  // namespace
