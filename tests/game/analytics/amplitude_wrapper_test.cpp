// The analytics service wrapper: name validation and its messages, forwarding to the platform's
// bridge and the bridges' lines, the after-call event, the start-up hook and the init callbacks;
// and the native analytics start, which has no Java runtime here.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "game/analytics/amplitude_wrapper/add_wrapper_object.h"
#include "game/analytics/amplitude_wrapper/event_manager.h"
#include "game/analytics/amplitude_wrapper/native_bridge.h"
#include "game/analytics/init_native_navio.h"
#include "tests/game/analytics/analytics_test_support.h"

using namespace engine;
using namespace game;
using namespace game::AmplitudeWrapper;
using analytics_test::AnalyticsFixture;

namespace {

// Expected lines are compared as whole strings, so this prefix must match character for character.
// The fixture sets no platform, which means the cases below rely on the one reported by default
// giving the Mock bridge.
const std::string kCall = "[<color=green><b>Amplitude Wrapper</b></color>]: Call Mock. ";

class Wrapper : public AnalyticsFixture {
protected:
    // A live manager in debug mode, counting its after-call events.
    void DebugManager() {
        BuildScope scope;
        auto* m = SceneObject::Create("AmplitudeWrapper")->AddComponent<EventManager>();
        m->EnableDebugLog = true;
        // The handler writes to the fixture through its captured pointer, so the event must not be
        // raised once the fixture is gone.
        m->LogEventEvent.Subscribe([this] { ++raised; });
    }
    int raised = 0;
};

TEST_F(Wrapper, EmptyNamesAreDroppedWithTheirMessageAndOtherCallsAreForwardedAndAnnounced) {
    DebugManager();
    struct Case {
        std::function<void()> call;
        std::string line;  // written in debug mode
        bool forwarded;
    };
    // Rejected calls expect the bare error text without the prefix, and forwarded calls expect the
    // prefix plus their arguments. An empty value is legal: setting "level" to "" is forwarded,
    // and its line ends with a space after "Value:".
    const std::vector<Case> cases = {
        {[] { EventManager::LogEvent(""); }, "ERROR! Empty 'eventName' at Log Event", false},
        {[] {
             // The message is the same one that LogEvent gives, so the log does not tell which of
             // the two operations got the empty name. The data is not printed either.
             EventManager::LogEventWithData("", {{"k", "v"}});
         },
         "ERROR! Empty 'eventName' at Log Event", false},
        {[] { EventManager::SetOnceUserProperty("", "v"); },
         "ERROR! Empty 'property' at Set Once User Property", false},
        {[] { EventManager::AddUserProperty("", 2); }, "ERROR! Empty 'property' at Add User Property", false},
        {[] { EventManager::SetUserProperties(""); }, "ERROR! Empty 'properties' at Set User Properties",
         false},
        {[] { EventManager::LogEvent("StartSession"); }, kCall + "Void: LogEvent. Event Name: StartSession",
         true},
        {[] { EventManager::LogEventWithData("Show_Screen", {}); },
         kCall + "Void: LogEventWithData. Event Name: Show_Screen; Data: {}", true},
        {[] {
             // Data is printed as compact JSON without spaces, while the empty map in the case
             // before prints as {}.
             EventManager::LogEventWithData("Show_Screen", {{"Screen_Name", "Menu"}});
         },
         kCall + "Void: LogEventWithData. Event Name: Show_Screen; Data: {\"Screen_Name\":\"Menu\"}", true},
        {[] { EventManager::SetUserProperty("level", ""); },
         kCall + "Void: SetUserProperty. Property: level; Value: ", true},
        {[] { EventManager::AddUserProperty("coins", -3); },
         kCall + "Void: AddUserProperty. Property: coins; Amount: -3", true},
        {[] { EventManager::ClearUserProperties(); }, kCall + "Void: ClearUserProperties", true},
    };
    for (const Case& c : cases) {
        // The log and the counter both pile up over the test, so each case clears them just before
        // its call.
        log.lines.clear();
        raised = 0;
        c.call();
        // Comparing the whole vector also fails on an extra line, for example a rejected call that
        // still reached the bridge.
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        // The after-call event belongs to forwarded calls: a rejected name must leave the counter
        // at 0, a forwarded one must raise it exactly once.
        EXPECT_EQ(raised, c.forwarded ? 1 : 0) << c.line;
    }
}

TEST_F(Wrapper, WithDebugModeOffBridgesWriteNothingButSettingTheModeAlwaysWritesItsLine) {
    // The mode is switched off before the calls, so the single line expected below comes from this
    // statement. The empty-name error is silenced along with the forwarding lines.
    NativeBridge::SetDebugMode(false);
    EventManager::LogEvent("");
    EventManager::LogEvent("StartSession");
    EventManager::ClearUserProperties();
    EXPECT_EQ(
        log.lines,
        std::vector<std::string>{
            "[<color=green><b>Amplitude Wrapper</b></color>]: Set Debug Mode: <color=red>False</color>"});
    NativeBridge::SetDebugMode(true);
    // Only the last line is looked at, because the one from switching the mode off is still in the
    // log.
    EXPECT_EQ(log.lines.back(),
              "[<color=green><b>Amplitude Wrapper</b></color>]: Set Debug Mode = <color=green>True</color>");
}

TEST_F(Wrapper, TheBridgeFollowsTheReportedPlatform) {
    // Three platforms share the Mock bridge, and the macOS editor and player share another, so a
    // tag names a bridge and not a single platform.
    const std::vector<std::pair<RuntimePlatform, std::string>> cases = {
        {RuntimePlatform::Android, "Mock"},       {RuntimePlatform::LinuxPlayer, "Mock"},
        {RuntimePlatform::WindowsPlayer, "Mock"}, {RuntimePlatform::IPhonePlayer, "iOS"},
        {RuntimePlatform::OSXPlayer, "macOS"},    {RuntimePlatform::OSXEditor, "macOS"},
    };
    for (const auto& [platform, tag] : cases) {
        // The reset comes before the platform change, so that the bridge picked in the previous
        // round is not carried into this one.
        NativeBridge::ResetStatics();
        Application::SetPlatform(platform);
        NativeBridge::nativeBridge().SetDebugMode(true);
        // Cleared after the mode is set, so that a line written by that call does not count as
        // part of the start call's output.
        log.lines.clear();
        NativeBridge::StartWithID("id-1");
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"[<color=green><b>Amplitude Wrapper</b></color>]: Call " + tag +
                                           ". Start Plugin With ID: id-1"});
    }
}

TEST_F(Wrapper, StartUpHookMakesOneManagerAndInitCallbacksRunOnceItIsUp) {
    int early = 0, late = 0;
    // No manager exists yet, so both callbacks have to be held back, and the counter is still 0
    // just below.
    EventManager::IsInitPlugin([&] { ++early; });
    EventManager::IsInitPlugin([] { throw std::runtime_error("callback failed"); });
    EXPECT_EQ(early, 0);
    AddWrapperObject::Install();
    // Install comes first, then Run makes the manager's object, and the step gives it a frame to
    // come up before the checks.
    AddWrapperObject::Run();
    h.Step();
    EXPECT_TRUE(EventManager::Instance);
    EXPECT_TRUE(AddWrapperObject::amplitude);
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(log.Has("callback failed"));  // reported, and the others still ran
    EventManager::IsInitPlugin([&] { ++late; });
    // No frame is stepped in between: with a manager already up, the callback runs inside the
    // registering call itself.
    EXPECT_EQ(late, 1);

    // A second manager removes itself; the hook reuses the scene's object.
    SceneObject::Create("Second")->AddComponent<EventManager>();
    AddWrapperObject::Run();
    // The step lets the surplus manager's removal take effect before the scene is counted.
    h.Step();
    EXPECT_EQ(FindObjectsOfType<EventManager>().size(), 1u);
}

TEST_F(Wrapper, NativeStartWithoutAJavaRuntimeReportsAndTheGameGoesOn) {
    struct Case {
        const char* config;  // nullptr: no resource
        // Takes the place of the Java side. When it is null, the start has nothing to call and
        // reports that instead.
        std::function<void(const std::string&)> java;
        std::vector<std::string> lines;
    };
    // A missing resource and an empty one end the same way, before the start line is written. With
    // a config text the start line appears, and the second line then depends on whether a Java
    // call is set.
    const std::vector<Case> cases = {
        {nullptr, nullptr, {"Cant read json file"}},
        {"", nullptr, {"Cant read json file"}},
        {R"({"batchSize": 20})",
         nullptr,
         {"Start init navio",
          "Cant call init no Java runtime in this build to create "
          "com.veltrano.bridgeanalytics.BridgeAnalytics"}},
        {R"({"batchSize": 20})", [](const std::string&) {}, {"Start init navio", "init called"}},
    };
    for (const Case& c : cases) {
        // The static state outlives the scene's objects, so each round resets it first. The text
        // is unregistered and the assets root moved to a fresh folder, which keeps an earlier
        // round's config or a file on disk from being found.
        InitNativeNavio::ResetStatics();
        Resources::UnregisterText(InitNativeNavio::kResource);
        Resources::SetAssetsRoot(testing_support::MakeTempDir("no-assets"));
        if (c.config) Resources::RegisterText(InitNativeNavio::kResource, c.config);
        InitNativeNavio::javaInit = c.java;
        log.lines.clear();
        SceneObject::Create("Navio")->AddComponent<InitNativeNavio>();
        SceneObject::Create("Navio2")->AddComponent<InitNativeNavio>();  // once per process
        h.Step();
        // Two components were added, yet each expected line appears once, so the second one must
        // not have started anything.
        EXPECT_EQ(log.lines, c.lines);
        EXPECT_EQ(FindObjectsOfType<InitNativeNavio>().size(), 1u);
        // The survivor is destroyed and a frame stepped, so the next round counts only its own
        // objects.
        for (auto* n : FindObjectsOfType<InitNativeNavio>()) Destroy(n->gameObject());
        h.Step();
    }
}

}  // namespace
