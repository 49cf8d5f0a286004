// The privacy service against the development server: the request it sends, the consent
// decisions, the window, and every kind of bad server (each takes the offline path, keeps what
// is stored, and the retry recovers once the server answers).
#include "game/privacy/policy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/http.h"
#include "engine/ui/ui.h"
#include "game/privacy/add_wrapper_object.h"
#include "game/privacy/gdpr_window.h"
#include "game/privacy/native_bridge.h"
#include "game/scenes/scene_list.h"
#include "tests/game/privacy/privacy_fixture.h"

using namespace engine;
using game::GDPRWrapper::GDPRWindow;
using game::GDPRWrapper::NativeBridge;
using game::GDPRWrapper::Policy;
using privacy_test::EventLog;
using privacy_test::PrivacyRun;

namespace {

// A complete, valid server answer; the tests vary just the flag that asks for the window.
std::string Answer(bool showOnStart) {
    return nlohmann::json{{"show_on_start", showOnStart},        {"title", "Privacy"},
                          {"start_text", "Read this."},          {"agree_button", "Accept"},
                          {"disagree_button", "Decline"},        {"privacy_url", "https://example.com/p"},
                          {"eula_url", "https://example.com/e"}, {"tos_url", "https://example.com/t"}}
        .dump();
}

// `run` is built from `h`, and members are built in the order they are declared, so `h` has to
// stay above it.
class PolicyTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start.
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    // Calling it again replaces the answer for the same path, which lets a test make a failing
    // server recover.
    void Serve(int status, std::string body, int delayMs = 0) {
        server.AddRoute({.path = "/api/v3/privacy/",
                         .status = status,
                         .body = std::move(body),
                         .contentType = "application/json",
                         .delayMs = delayMs});
    }
    std::string Base() const { return server.Url("/api/v3/privacy/"); }
    // A window marked for destruction counts as closed, even if its object is still there until
    // the next step.
    static bool WindowShown() {
        GDPRWindow* w = GDPRWindow::Instance.Get();
        return w && !w->IsPendingDestroy();
    }
    // Steps once so that the button has its place on the screen, taps its centre, and steps again
    // so that the click takes effect. The ASSERTs leave just this helper, so the caller goes on
    // after a failure here.
    void TapAgree() {
        SceneObject* agree = SceneObject::Find("AgreeButton");
        ASSERT_NE(agree, nullptr);
        h.Step();
        auto* rt = agree->GetComponent<RectTransform>();
        ASSERT_TRUE(rt->laidOut());
        h.Tap(rt->screenRect().center());
        h.Step();
    }

    testing_support::Harness h;
    tools::DevServer server;
    PrivacyRun run{h};
};

TEST_F(PolicyTest, SendsTheKeyAndTheLanguageCodeAppendedToTheBase) {
    // The code sent for Japanese is "JP", not the ISO language code "ja", so the mapping cannot be
    // swapped for a standard one unnoticed.
    Application::SetSystemLanguage(SystemLanguage::Japanese);
    Serve(200, Answer(false));
    run.Start(Base());
    ASSERT_TRUE(run.WaitLoaded());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              std::string("/api/v3/privacy/?key=") + privacy_test::kKey + "&language=JP");
    EXPECT_EQ(Policy::main_privacy_domain, Base() + "?key=" + privacy_test::kKey + "&language=JP");
}

TEST_F(PolicyTest, FirstOnlineStartShowsTheWindowOnceAndAgreeingStoresTheConsent) {
    Serve(200, Answer(true));
    // Created before the start, so that the earliest event, Ready, is caught.
    EventLog log;
    run.Start(Base());
    ASSERT_TRUE(run.WaitLoaded());
    // The window is already shown when initialisation ends, so EndInit does not mean that the
    // player has decided.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"Ready", "Shown", "EndInit"}));
    ASSERT_TRUE(WindowShown());
    EXPECT_EQ(FindObjectsOfType<GDPRWindow>().size(), 1u);
    EXPECT_TRUE(Policy::IsBasePolicyRequired());
    EXPECT_FALSE(Policy::IsBasePolicyAccepted());
    // The addresses are stored as soon as the answer arrives, before any consent.
    EXPECT_EQ(Prefs::GetString("tos_url"), "https://example.com/t");
    // The window shows the server's texts and the caption for the device's language.
    EXPECT_EQ(GDPRWindow::Instance->title->text(), "Privacy");
    EXPECT_EQ(GDPRWindow::Instance->agree_button->text(), "Accept");
    EXPECT_EQ(GDPRWindow::Instance->link->text(), "Privacy Policy");

    TapAgree();
    EXPECT_EQ(log.seen,
              (std::vector<std::string>{"Ready", "Shown", "EndInit", "Accepted:base", "Completed"}));
    // Consent is kept as the text "true" in a plain entry; the next test shows that nothing else
    // counts.
    EXPECT_EQ(Prefs::GetString("basePolicyAcceptedUser"), "true");
    EXPECT_TRUE(Policy::IsBasePolicyAccepted());
    EXPECT_FALSE(Policy::IsBasePolicyRequired());
    h.Step();
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(SceneObject::Find("AgreeButton"), nullptr);
}

TEST_F(PolicyTest, TheStoredAnswerOrAWindowNotRequiredGivesConsentWithoutAWindow) {
    const struct {
        const char* stored;  // nullptr: no stored answer
        bool showOnStart;
        bool window;
    } cases[] = {
        {nullptr, false, false},  // silent consent
        {"true", true, false},    // consented before
        {"yes", true, true},      // anything but "true" is no answer
        {"True", true, true},
    };
    for (const auto& c : cases) {
        // Each case has its own harness and run in place of the fixture's, while the server is
        // shared and its answer replaced for every case.
        testing_support::Harness fresh;
        PrivacyRun again{fresh};
        if (c.stored) Prefs::SetString("basePolicyAcceptedUser", c.stored);
        Serve(200, Answer(c.showOnStart));
        EventLog log;
        again.Start(Base());
        ASSERT_TRUE(again.WaitLoaded());
        EXPECT_EQ(WindowShown(), c.window) << (c.stored ? c.stored : "(none)");
        // Consent holds exactly when no window was needed. With a window it waits for the player,
        // even if some other text is stored.
        EXPECT_EQ(Policy::IsBasePolicyAccepted(), !c.window);
        if (!c.window) {
            // Silent consent is written down as well, so the first case leaves an entry although
            // it began without one.
            EXPECT_EQ(Prefs::GetString("basePolicyAcceptedUser"), "true");
        }
        // rfind with position 0 looks at the start of the text alone, so a result of 0 would mean
        // that the event begins with "Accepted".
        for (const auto& e : log.seen)
            EXPECT_NE(e.rfind("Accepted", 0), 0u) << "no Accepted without the window";
    }
}

TEST_F(PolicyTest, EveryBadServerTakesTheOfflinePathAndKeepsWhatIsStored) {
    server.AddRoute({.path = "/not-json", .body = "<html>oops</html>"});
    server.AddRoute({.path = "/array", .body = "[1, 2]"});
    server.AddRoute({.path = "/wrong-types", .body = R"({"show_on_start": "no", "title": 1})"});
    server.AddRoute({.path = "/empty", .body = ""});
    // Started and stopped again to get an address on which nothing listens any more, so that the
    // connection is refused.
    tools::DevServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string refused = closed.Url("/api/v3/privacy/");
    closed.Stop();
    // The service appends "?key=..." to the base address. In the /big case the trailing "&x="
    // turns that into the value of a dummy parameter, so that "bytes" stays 2000000.
    const struct {
        std::string base;
        const char* what;
    } cases[] = {
        {server.Url("/status/404"), "404"},
        {server.Url("/status/500"), "500"},
        {server.Url("/status/502"), "502"},
        {server.Url("/empty"), "empty body"},
        {server.Url("/big?bytes=2000000&x="), "body over the cap"},
        {server.Url("/not-json"), "invalid JSON"},
        {server.Url("/array"), "not an object"},
        {server.Url("/wrong-types"), "wrong types"},
        {server.Url("/delay/3000"), "past the timeout"},
        {refused, "refused port"},
        {"http://privacy.example.invalid/api/v3/privacy/", "plain http to another host"},
    };
    for (const auto& c : cases) {
        testing_support::Harness fresh;
        PrivacyRun again{fresh};
        // Far below the 3000 ms of the /delay case, so that this case runs into the timeout and
        // the test stays short.
        Policy::requestTimeoutSeconds = 0.5;
        // The stored addresses differ from anything the server sends, so an overwritten entry
        // would be noticed.
        Prefs::SetString("basePolicyAcceptedUser", "true");
        Prefs::SetString("privacy_url", "https://kept/p");
        Prefs::SetString("eula_url", "https://kept/e");
        Prefs::SetString("tos_url", "https://kept/t");
        // Written to disk first, because the Reload further down reads the file again and would
        // otherwise lose these entries.
        Prefs::Save();
        EventLog log;
        again.Start(c.base);
        ASSERT_TRUE(again.WaitLoaded()) << c.what;
        // EndInit still comes, since callers wait for it; Ready and Shown do not, as there is no
        // answer to act on.
        EXPECT_EQ(log.seen, std::vector<std::string>{"EndInit"}) << c.what;
        EXPECT_FALSE(Policy::internet) << c.what;
        EXPECT_FALSE(Policy::IsReady()) << c.what;
        EXPECT_FALSE(WindowShown()) << c.what;
        // With no address from the server, the getters fall back to the stored ones.
        EXPECT_EQ(Policy::GetTosUrl(), "https://kept/t") << c.what;
        EXPECT_EQ(Policy::GetPrivacyUrl(), "https://kept/p") << c.what;
        // Offline, the stored consent is not read; but nothing stored was touched.
        EXPECT_FALSE(Policy::IsBasePolicyAccepted()) << c.what;
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetString("basePolicyAcceptedUser"), "true") << c.what;
        EXPECT_EQ(Prefs::GetString("eula_url"), "https://kept/e") << c.what;
        EXPECT_NE(Policy::Instance.Get(), nullptr) << c.what << ": the game goes on with the service loaded";
    }
}

TEST_F(PolicyTest, TheRetryEvery15GameSecondsRecoversWithoutTheWindowAndWaitsWhilePaused) {
    Serve(503, "down");
    EventLog log;
    run.Start(Base());
    ASSERT_TRUE(run.WaitLoaded());
    EXPECT_EQ(Policy::GetTosUrl(), "");  // a first-ever start has no saved addresses
    ASSERT_EQ(server.Requests().size(), 1u);

    // The server is well again before any waiting starts, so from here on just the retry timer
    // holds back the second request.
    Serve(200, Answer(true));
    Time::SetTimeScale(0);
    // Twenty seconds are more than the 15-second interval, so a timer running on real time would
    // have sent a request by now.
    h.StepSeconds(20);
    EXPECT_EQ(server.Requests().size(), 1u) << "the retry waits on game time";
    Time::SetTimeScale(1);
    // Half a second short of the interval, counted from the moment time runs again; the paused
    // stretch must not have been counted.
    h.StepSeconds(14.5);
    EXPECT_EQ(server.Requests().size(), 1u);
    // Crosses the 15-second mark and then leaves time for the real network reply.
    ASSERT_TRUE(run.StepUntil([] { return Policy::IsReady(); }, 200));
    EXPECT_EQ(server.Requests().size(), 2u);
    // EndInit came with the first, failed attempt and is not raised again; Ready follows on its
    // own.
    EXPECT_EQ(log.seen, (std::vector<std::string>{"EndInit", "Ready"}));
    EXPECT_FALSE(WindowShown()) << "a later success never shows the window in that run";
    EXPECT_TRUE(Policy::IsBasePolicyRequired());
    EXPECT_EQ(Policy::GetTosUrl(), "https://example.com/t");
    // More than two further intervals, enough for a timer still running to show itself.
    h.StepSeconds(40);
    EXPECT_EQ(server.Requests().size(), 2u) << "no retry after a success";
}

TEST_F(PolicyTest, NativeNotificationsRaiseTheirEventsAndTheBridgeLogsOnlyInDebugMode) {
    std::vector<std::string> lines;
    // The subscription is kept so that it can be ended below; the handler refers to the local
    // `lines`, which is gone after the test.
    const auto sub = Log::MessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    std::vector<std::string> seen;
    Policy::Error += [&](const std::string& m) { seen.push_back("Error:" + m); };
    Policy::Revoked += [&](const std::string& m) { seen.push_back("Revoked:" + m); };
    Policy::Accepted += [&](const std::string& m) { seen.push_back("Accepted:" + m); };
    Policy::Ready += [&] { seen.push_back("Ready"); };
    Policy::Shown += [&] { seen.push_back("Shown"); };
    Policy::Completed += [&] { seen.push_back("Completed"); };
    // Eight names give six events: the unknown and the empty name are ignored without an error.
    // The message is passed on for Error, Accepted and Revoked alone.
    for (const char* name : {"policyReady", "policyShown", "policyError", "policyAccepted", "policyRevoked",
                             "policyCompleted", "policyUnknown", ""})
        Policy::OnPolicyHandler(name, "m");
    EXPECT_EQ(seen, (std::vector<std::string>{"Ready", "Shown", "Error:m", "Accepted:m", "Revoked:m",
                                              "Completed"}));
    EXPECT_TRUE(lines.empty()) << "debug lines only in debug mode";

    Policy::tos_url = "https://t/";
    EXPECT_EQ(Policy::GetTosUrl(), "https://t/");
    EXPECT_TRUE(Policy::IsBasePolicyRequired());
    EXPECT_TRUE(lines.empty());
    // The switch reports itself even when it turns the mode off, so one line appears here although
    // the getters above wrote none.
    NativeBridge::SetDebugMode(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[<color=green><b>GDPRWrapper</b></color>] Set Debug Mode: <color=red>False</color>");
    NativeBridge::SetDebugMode(true);
    // Each of these two calls adds one line in debug mode, which brings the two lines from the
    // switch to four.
    Policy::GetTosUrl();
    Policy::IsReady();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1],
              "[<color=green><b>GDPRWrapper</b></color>] Set Debug Mode: <color=green>True</color>");
    EXPECT_EQ(lines[2],
              "[<color=green><b>GDPRWrapper</b></color>] Call Android. Request for Tos url: https://t/");
    EXPECT_EQ(
        lines[3],
        "[<color=green><b>GDPRWrapper</b></color>] Call Android. Policy window is ready to show: False");
    Log::MessageReceived().Unsubscribe(sub);
}

TEST_F(PolicyTest, IsInitPluginRunsAtOnceWhenLoadedOtherwiseOnLoadAndSurvivesAThrowingCallback) {
    // The 50 ms delay keeps loading unfinished while the test checks that no callback has run yet.
    Serve(200, Answer(false), 50);
    int runs = 0;
    // Registered ahead of the counting callback, so that the count shows whether an exception
    // stops those that follow.
    Policy::IsInitPlugin([] { throw std::runtime_error("boom"); });
    Policy::IsInitPlugin([&] { ++runs; });
    run.Start(Base());
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(run.WaitLoaded());
    EXPECT_EQ(runs, 1);
    // After loading, the callback runs inside this call, so the count rises to 2 without a step.
    Policy::IsInitPlugin([&] { ++runs; });
    EXPECT_EQ(runs, 2);
    // A second service removes itself once it has loaded; the first stays.
    Policy* first = Policy::Instance.Get();
    run.Start(Base());
    // The newcomer is there until it has loaded, so the test has to wait for the count to drop
    // back to one.
    ASSERT_TRUE(run.StepUntil([] { return FindObjectsOfType<Policy>().size() == 1; }, 500));
    EXPECT_EQ(Policy::Instance.Get(), first);
}

}  // namespace

namespace {

// The real start-up: the hook makes the service after the first scene, the loading scene waits
// for it, and the window covers the menu until the player agrees.
TEST_F(PolicyTest, AtStartUpTheWindowCoversTheMenuUntilThePlayerAgrees) {
    Serve(200, Answer(true));
    // The address and key must be set before the first scene loads, because the hook creates the
    // service right after it.
    game::GameConfig::Override(Policy::kBaseUrlSetting, Base());
    game::GameConfig::Override(Policy::kAppKeySetting, privacy_test::kKey);
    game::RegisterScenes();
    game::GDPRWrapper::AddWrapperObject::InstallStartupHook();
    SceneManager::LoadScene(0);
    // The menu's button appears once the loading scene has finished waiting for the service, so
    // reaching it also shows that the start-up was not held up.
    ASSERT_TRUE(run.StepUntil([] { return SceneObject::Find("PlayButton") != nullptr; }, 3000));
    ASSERT_TRUE(WindowShown());
    auto* play = SceneObject::Find("PlayButton")->GetComponent<RectTransform>();
    h.Step();
    // Taps the place of the play button while the window lies over it; the game must stay in the
    // menu.
    h.Tap(play->screenRect().center());
    h.StepSeconds(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "menu") << "the window takes the touch, not the menu";
    TapAgree();
    h.Step();
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(Prefs::GetString("basePolicyAcceptedUser"), "true");
    // The same tap at the same place now leaves the menu, which proves that the earlier one was
    // stopped by the window and had not simply missed the button.
    h.Tap(play->screenRect().center());
    h.StepSeconds(1);
    EXPECT_NE(SceneManager::GetActiveScene()->name(), "menu");
}

}  // namespace
