// The connectivity check: the quick check reads reachability only; the slow check against the
// development server, with every kind of bad answer; the button and the notification hub.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "engine/net/network.h"
#include "engine/ui/ui.h"
#include "game/ads/button_internet_check.h"
#include "game/ads/internet_checker.h"
#include "game/ads/notification_views.h"
#include "tests/support/harness.h"
#include "tools/devserver/dev_server.h"

using namespace engine;
using namespace game;

namespace {

struct Outcome {
    int success = 0, fail = 0;
};

// Puts the callbacks straight on the checker for tests that start the slow check themselves. They
// refer to `o`, which must outlive any check that may still report.
void StoreCallbacks(Outcome& o) {
    InternetChecker* c = InternetChecker::Instance();
    c->OnSuccess = [&o] { ++o.success; };
    c->OnFail = [&o] { ++o.fail; };
}

// Steps frames until `done` holds or the frames run out, and returns the final answer. The sleep
// matters because the server answers in real time while frames alone would rush past; 1500 frames
// of 2 ms allow at least 3 s. `done` is called once more at the end, so it must be cheap and free
// of side effects.
template <class Pred> bool StepUntil(testing_support::Harness& h, Pred done, int maxFrames = 1500) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST(InternetChecker, TheQuickCheckAnswersWithinTheCallFromReachabilityAlone) {
    testing_support::Harness h;
    const struct {
        NetworkReachability reach;
        bool online;
    } cases[] = {{NetworkReachability::NotReachable, false},
                 {NetworkReachability::ViaCarrierData, true},
                 {NetworkReachability::ViaLocalAreaNetwork, true}};  // even with no internet behind it
    for (const auto& c : cases) {
        Network::SetReachabilityOverride(c.reach);
        Outcome o;
        // Exactly one of the two callbacks must have run by the time Check returns; no frame is
        // stepped in between.
        InternetChecker::Check([&] { ++o.success; }, [&] { ++o.fail; });
        EXPECT_EQ(o.success, c.online ? 1 : 0);
        EXPECT_EQ(o.fail, c.online ? 0 : 1);
        EXPECT_EQ(InternetChecker::IsInternetEnabled(), c.online);
    }
    // The callback that did not run stays stored until the next check replaces it.
    Outcome o;
    Network::SetReachabilityOverride(NetworkReachability::ViaLocalAreaNetwork);
    InternetChecker::Check([&] { ++o.success; }, [&] { ++o.fail; });
    // The check above succeeded, so its fail callback is still stored. The first call runs it and
    // uses it up and the second finds none, hence a count of 1.
    InternetChecker::Instance()->InternetIsNotAvailable();
    InternetChecker::Instance()->InternetIsNotAvailable();
    EXPECT_EQ(o.fail, 1);
}

TEST(InternetChecker, TheSlowCheckFailsOnErrorsStatus400Or502AndEmptyPages) {
    tools::DevServer server;
    server.AddRoute({.path = "/empty", .body = ""});
    ASSERT_TRUE(server.Start());
    // Started only to obtain an address and then stopped, so that a request to that address is
    // refused.
    tools::DevServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string refused = closed.Url("/admin/files/check_connection.html");
    closed.Stop();
    const struct {
        std::string url;
        bool online;
    } cases[] = {
        {server.Url("/admin/files/check_connection.html"), true},
        {server.Url("/status/404"), true},  // a server that answers at all proves the internet
        {server.Url("/status/500"), true},
        {server.Url("/status/400"), false},
        {server.Url("/status/502"), false},
        {server.Url("/empty"), false},
        {server.Url("/big?bytes=2000000"), false},  // over the client's cap
        {server.Url("/delay/3000"), false},         // past maxLoadTime
        {refused, false},
    };
    for (const auto& c : cases) {
        // A new harness for each row, while the servers are shared by all of them.
        testing_support::Harness h;
        Outcome o;
        StoreCallbacks(o);
        InternetChecker* checker = InternetChecker::Instance();
        checker->url = c.url;
        // Short enough for the delayed route to run into the limit before its answer comes, and
        // well inside the time StepUntil allows.
        checker->maxLoadTime = 1;
        checker->CheckInternetConnection();
        ASSERT_TRUE(StepUntil(h, [&] { return o.success + o.fail > 0; })) << c.url;
        EXPECT_EQ(o.success, c.online ? 1 : 0) << c.url;
        EXPECT_EQ(o.fail, c.online ? 0 : 1) << c.url;
    }
}

TEST(InternetChecker, ANewSlowCheckCancelsTheRunningOneWithoutItsCallbacks) {
    tools::DevServer server;
    ASSERT_TRUE(server.Start());
    testing_support::Harness h;
    Outcome first, second;
    StoreCallbacks(first);
    InternetChecker* checker = InternetChecker::Instance();
    // Left alone, this request would answer 502 after its delay and count as a failure, so a check
    // that was not cancelled would show up.
    checker->url = server.Url("/delay/300?status=502");
    checker->CheckInternetConnection();
    // The callbacks are replaced while the first check is still running, so a late failure of that
    // check would be counted in `second`. That is why both outcomes are examined at the end.
    StoreCallbacks(second);
    checker->url = server.Url("/admin/files/check_connection.html");
    checker->CheckInternetConnection();
    ASSERT_TRUE(StepUntil(h, [&] { return second.success > 0; }));
    h.StepSeconds(0.5);
    // Waits in real time for longer than the first request's 300 ms delay, then steps a few frames
    // so that any leftover answer would have been delivered before the counts are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    h.Step(5);
    EXPECT_EQ(first.success + first.fail, 0);
    EXPECT_EQ(second.fail, 0);
}

TEST(ButtonInternetCheck, OfflineRaisesNoInternetForItsViewsOnlyAndOnlineRunsTheAction) {
    testing_support::Harness h;
    auto* toastObj = SceneObject::Create("Toast");
    auto* toastView = SceneObject::Create("View", toastObj->transform());
    // Only the child is hidden. The component sits on the parent, which stays active and can react
    // to the notification.
    toastView->SetActive(false);
    toastObj->AddComponent<NoInternetToast>()->view = toastView;
    auto* loadObj = SceneObject::Create("Load");
    auto* loadView = SceneObject::Create("View", loadObj->transform());
    loadView->SetActive(false);
    loadObj->AddComponent<LoadIndicator>()->view = loadView;

    auto* obj = SceneObject::Create("VideoButton");
    obj->AddComponent<RectTransform>();
    auto* button = obj->AddComponent<Button>();
    auto* check = obj->AddComponent<ButtonInternetCheck>();
    int actions = 0;
    check->onStabilishConnection += [&] { ++actions; };

    // Offline, the click must not run the action, and it raises NoInternet instead. Both views
    // hear it, but only the toast shows itself, and it is gone again 3 s later.
    Network::SetReachabilityOverride(NetworkReachability::NotReachable);  // flight mode
    button->Click();
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(toastView->activeSelf());
    EXPECT_FALSE(loadView->activeSelf()) << "a Load view ignores NoInternet";
    h.StepSeconds(3);
    EXPECT_FALSE(toastView->activeSelf());

    Network::SetReachabilityOverride(NetworkReachability::ViaLocalAreaNetwork);
    button->Click();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(toastView->activeSelf());

    // Raised on the hub directly, with no button involved, to show that the load view follows its
    // own type for both show and hide.
    Notification::ShowNotification.Raise(NotificationType::Load);
    EXPECT_TRUE(loadView->activeSelf());
    Notification::HideNotification.Raise(NotificationType::Load);
    EXPECT_FALSE(loadView->activeSelf());
    Destroy(loadObj);
    // The step lets the destruction take effect, so that the raise below meets a hub without this
    // view.
    h.Step();
    Notification::ShowNotification.Raise(NotificationType::Load);  // a destroyed view has unsubscribed
}

}  // namespace
