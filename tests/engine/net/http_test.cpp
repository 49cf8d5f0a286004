/*
 * Drives the HTTP client against a local DevServer and checks what reaches the caller: status and
 * body, error texts, cancellation, resets and coroutine awaits. Transfers run away from the main
 * thread and their results wait until a Harness step delivers them. A test therefore starts its
 * requests, steps the loop until the callbacks have run, and then reads the Outcome each one
 * filled. Callbacks write to those outcomes by reference, so an Outcome must stay in place until
 * its request has reported, been cancelled or been dropped by a reset.
 */
#include "engine/net/http.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"
#include "tools/devserver/dev_server.h"

using namespace engine;
using testing_support::Harness;

namespace {

// What one callback left behind. The run count exposes a second delivery, which the flag alone
// would hide, and the thread check is made inside the callback itself.
struct Outcome {
    bool ran = false;
    int runs = 0;
    bool onMainThread = false;
    HttpResponse response;
};

void Nap(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class HttpTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // The returned handle may be ignored: letting go of it does not cancel the request. The
    // Outcome is held by reference and must not move meanwhile.
    HttpRequest Fetch(const std::string& url, Outcome& out, double timeout = 5) {
        return Http::Get(url, timeout, [&out](const HttpResponse& r) {
            out.ran = true;
            ++out.runs;
            out.onMainThread = MainThread::IsMainThread();
            out.response = r;
        });
    }
    // The transfer runs on a real thread: step the loop with short naps, for a bounded while.
    template <class Pred> bool StepUntil(Pred done, int maxFrames = 1500) {
        // The default bound gives a transfer at least 3 seconds, 1500 frames with a 2 ms nap each,
        // well above the delays the tests wait out.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            h.Step();
            Nap(2);
        }
        // Asked once more because the last step may have been the one that delivered.
        return done();
    }
    static bool AllRan(const std::vector<Outcome>& outs) {
        for (auto& o : outs)
            if (!o.ran) return false;
        return true;
    }

    Harness h;
    tools::DevServer server;
};

TEST_F(HttpTest, CompletedExchangesArriveThroughTheLoopWithStatusAndBody) {
    const std::string root = testing_support::MakeTempDir("http-root");
    std::ofstream(root + "/check.html") << "<p>ok</p>";
    // SetUp has already started the server, so it is stopped while the root and route are set, and
    // the addresses are built only after the restart.
    server.Stop();
    server.SetRoot(root);
    server.AddRoute(
        {.path = "/api/v3/privacy/", .body = R"({"show_on_start":true})", .contentType = "application/json"});
    ASSERT_TRUE(server.Start());

    struct Case {
        std::string path;
        long status;
        std::string body;
    };
    // A 404 or 502 is still a completed exchange: ok says that an answer arrived, not that its
    // status is a success. The two large bodies are exactly at the limit of 1048576 bytes, once
    // with a plain reply and once chunked, and must be accepted whole.
    const std::vector<Case> cases = {
        {"/status/200?body=hello", 200, "hello"},
        {"/status/404", 404, "status 404"},
        {"/status/502", 502, "status 502"},
        {"/status/200?body=", 200, ""},
        {"/big?bytes=1048576", 200, std::string(Http::kMaxBodyBytes, 'x')},
        {"/big?bytes=1048576&chunked=1", 200, std::string(Http::kMaxBodyBytes, 'x')},
        {"/redirect/3", 200, "redirected"},
        {"/api/v3/privacy/?key=abc&language=JP", 200, R"({"show_on_start":true})"},
        {"/check.html", 200, "<p>ok</p>"},
        {"/nothing-here", 404, "not found"},
    };
    // Sized in advance, since Fetch keeps references to the elements and growing the vector would
    // move them.
    std::vector<Outcome> outs(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) Fetch(server.Url(cases[i].path), outs[i]);

    // Nothing is delivered outside the loop, however long the transfers have had.
    Nap(100);
    for (auto& o : outs) EXPECT_FALSE(o.ran);

    ASSERT_TRUE(StepUntil([&] { return AllRan(outs); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const HttpResponse& r = outs[i].response;
        EXPECT_TRUE(outs[i].onMainThread);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.statusCode, cases[i].status);
        EXPECT_EQ(r.body.size(), cases[i].body.size());
        // Compared as a plain condition so that a mismatch does not print two bodies of a
        // mebibyte; the size check above already tells the lengths.
        EXPECT_TRUE(r.body == cases[i].body);
    }
    EXPECT_EQ(Http::InFlight(), 0u);
    std::filesystem::remove_all(root);
}

// ctest runs every test in a process of its own: none asked for a transfer before this one.
TEST_F(HttpTest, TheClientLibraryIsOpenedOnlyForTheFirstTransfer) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so asking does
    // not load it.
    auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
    EXPECT_FALSE(loaded());
    Outcome refused;
    Fetch("file:///etc/hostname", refused);  // turned down before any transfer
    // Even a refused request reports through the loop, so waiting for it makes sure the refusal
    // has been dealt with before the library is looked for.
    ASSERT_TRUE(StepUntil([&] { return refused.ran; }));
    EXPECT_FALSE(loaded());
    Outcome out;
    Fetch(server.Url("/status/204"), out);
    ASSERT_TRUE(StepUntil([&] { return out.ran; }));
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(out.response.ok) << out.response.error;
}

TEST_F(HttpTest, FailuresCarryAnErrorTextAndNoStatus) {
    // Starting and stopping a second server yields a port that was just free, where a connection
    // should be refused.
    tools::DevServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string refusedUrl = closed.Url("/status/200");
    closed.Stop();

    struct Case {
        std::string url;
        double timeout;
        std::string errorPart;
    };
    // The big bodies are one byte over the limit, 1048577 against 1048576, and the header is 300
    // KiB against 100. A redirect may not lead to a scheme that a direct request could not use.
    // The last address has its length of 23 spelled out, 11 + 1 + 11 characters, because the zero
    // byte in the middle would otherwise end the string.
    const std::vector<Case> cases = {
        {server.Url("/delay/3000"), 0.3, "timed out"},
        {refusedUrl, 5, "connect"},
        {server.Url("/big?bytes=1048577"), 5, "1 MiB"},
        {server.Url("/big?bytes=1048577&chunked=1"), 5, "1 MiB"},
        {server.Url("/redirect/10"), 5, "redirects"},
        {server.Url("/header?bytes=307200"), 5, "response header larger than 100 KiB"},
        {server.Url("/redirect?to=file:///etc/hostname"), 5, "file"},
        {"file:///etc/hostname", 5, "only http and https"},
        {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/", 5, "only http and https"},
        {"javascript:alert(1)", 5, "only http and https"},
        {"", 5, "only http and https"},
        {server.Url("/status/200 HTTP/1.1\r\nX-Injected: 1"), 5, "malformed URL"},
        {server.Url(std::string("/status/200\0/status/404", 23)), 5, "malformed URL"},
    };
    std::vector<Outcome> outs(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) Fetch(cases[i].url, outs[i], cases[i].timeout);

    ASSERT_TRUE(StepUntil([&] { return AllRan(outs); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        const HttpResponse& r = outs[i].response;
        // A failure is reported exactly once, like a success.
        EXPECT_EQ(outs[i].runs, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.statusCode, 0);
        EXPECT_EQ(r.body, "");
        EXPECT_NE(r.error.find(cases[i].errorPart), std::string::npos) << r.error;
    }
}

TEST_F(HttpTest, NoLoopbackAddressGoesThroughAProxy) {
    // An ordinary DevServer serves as the proxy because it records the requests it gets, so an
    // empty list at the end shows that nothing was sent through it.
    tools::DevServer proxy;
    ASSERT_TRUE(proxy.Start());
    const char* old = std::getenv("http_proxy");
    // Copied now, because the setenv call below may invalidate the text getenv pointed to.
    const std::string saved = old ? old : "";
    ::setenv("http_proxy", proxy.Url("").c_str(), 1);
    // The server listens on 127.0.0.1 only: 127.0.0.2 is refused when reached directly.
    const std::string port = std::to_string(server.port());
    std::vector<Outcome> outs(3);
    Fetch(server.Url("/status/200"), outs[0]);
    Fetch("http://127.0.0.2:" + port + "/status/200", outs[1]);
    Fetch("http://127.255.255.254:" + port + "/status/200", outs[2]);
    // Kept in a variable instead of asserted here: a fatal assertion returns at once and would
    // leave the changed http_proxy behind.
    const bool ran = StepUntil([&] { return AllRan(outs); });
    if (old)
        ::setenv("http_proxy", saved.c_str(), 1);
    else
        ::unsetenv("http_proxy");
    ASSERT_TRUE(ran);
    EXPECT_TRUE(outs[0].response.ok);
    EXPECT_FALSE(outs[1].response.ok);
    EXPECT_FALSE(outs[2].response.ok);
    EXPECT_THAT(proxy.Requests(), ::testing::IsEmpty());
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
    // The control request takes 400 ms, longer than the other two. Once it has reported, the
    // cancelled ones have had time to call back, so their silence means something.
    Outcome control, inFlight, alreadyPosted;
    HttpRequest controlReq = Fetch(server.Url("/delay/400"), control);
    HttpRequest slow = Fetch(server.Url("/delay/100"), inFlight);
    HttpRequest quick = Fetch(server.Url("/status/200"), alreadyPosted);
    // Without stepping, the quick answer is most likely waiting in the main-thread queue by now.
    Nap(200);
    slow.Cancel();
    quick.Cancel();

    ASSERT_TRUE(StepUntil([&] { return control.ran; }));
    // A few more frames give a late delivery its chance to show up.
    h.Step(3);
    EXPECT_FALSE(inFlight.ran);
    EXPECT_FALSE(alreadyPosted.ran);
    for (HttpRequest* req : {&slow, &quick}) {
        EXPECT_TRUE(req->IsCancelled());
        EXPECT_FALSE(req->IsCompleted());
        // Cancelling does not complete the task; cancelled and completed stay separate states.
        EXPECT_FALSE(req->task().IsCompleted());
    }
    EXPECT_TRUE(controlReq.IsCompleted());
    EXPECT_EQ(controlReq.Result().body, "delayed 400 ms");
    EXPECT_EQ(Http::InFlight(), 0u);
}

TEST_F(HttpTest, ResetDropsEverythingInFlightAndLaterRequestsStillWork) {
    Outcome dropped, later;
    Fetch(server.Url("/delay/300"), dropped);
    Fetch(server.Url("/status/200?body=after"), later);  // may already be posted: dropped as well
    Nap(100);
    Engine::ResetForTests();
    EXPECT_EQ(Http::InFlight(), 0u);

    Outcome fresh;
    Fetch(server.Url("/status/200?body=fresh"), fresh);
    ASSERT_TRUE(StepUntil([&] { return fresh.ran; }));
    // This nap alone outlasts the 300 ms delay of the dropped request, so an answer that survived
    // the reset would be queued by now and delivered by the steps that follow.
    Nap(400);
    h.Step(3);
    EXPECT_FALSE(dropped.ran);
    EXPECT_FALSE(later.ran);
    EXPECT_EQ(fresh.response.body, "fresh");
}

TEST_F(HttpTest, RouteDelaysTooLargeForAnIntAreCutToTheLongestDelay) {
    std::string error;
    // 3000000000 is above the largest 32-bit int, 2147483647. Wrapped around it would be
    // -1294967296, no delay at all, and the route would answer at once; the 0.3 second timeouts
    // show that both routes really wait.
    ASSERT_TRUE(server.LoadRoutes(
        R"({"routes": [{"path": "/slow", "delayMs": 3000000000}, {"path": "/slower", "delayMs": 1e30}]})",
        &error))
        << error;
    Outcome slow, slower;
    Fetch(server.Url("/slow"), slow, 0.3);
    Fetch(server.Url("/slower"), slower, 0.3);
    ASSERT_TRUE(StepUntil([&] { return slow.ran && slower.ran; }));
    for (const Outcome* o : {&slow, &slower}) {
        EXPECT_FALSE(o->response.ok);
        EXPECT_NE(o->response.error.find("timed out"), std::string::npos) << o->response.error;
    }
}

// Awaits both forms in a routine, one after the other.
class Fetcher : public Component {
public:
    std::string base;
    std::vector<HttpResponse> got;
    // Set last, so a test that sees it true can read both responses.
    bool done = false;

protected:
    void OnStart() override { StartRoutine(Run()); }
    Routine Run() {
        // GetTask is awaited as a task and Get through its request handle; either way the await
        // yields the HttpResponse.
        got.push_back(co_await Http::GetTask(base + "/status/200?body=task", 5));
        got.push_back(co_await Http::Get(base + "/status/404", 5));
        done = true;
    }
};

TEST_F(HttpTest, RoutinesAwaitRequests) {
    auto* fetcher = SceneObject::Create("fetcher")->AddComponent<Fetcher>();
    // Has to be set before the first step, since the routine started from OnStart builds its
    // addresses from it.
    fetcher->base = server.Url("");
    ASSERT_TRUE(StepUntil([&] { return fetcher->done; }));
    ASSERT_EQ(fetcher->got.size(), 2u);
    EXPECT_EQ(fetcher->got[0].statusCode, 200);
    EXPECT_EQ(fetcher->got[0].body, "task");
    EXPECT_TRUE(fetcher->got[1].ok);
    EXPECT_EQ(fetcher->got[1].statusCode, 404);
}

TEST_F(HttpTest, RouteTablesThatAreNotValidAddNothing) {
    // A table is taken whole or not at all: in the fourth one /a is valid, yet the entry without a
    // path must keep it out too. 4294967496 is 2^32 + 200 and would pass as status 200 if it were
    // cut to 32 bits. The request for /a further down gets 404, which shows that none of these
    // left a route.
    const std::vector<std::string> bad = {
        "not json",
        R"([{"path": "/a"}])",
        R"({"routes": {"path": "/a"}})",
        R"({"routes": [{"path": "/a", "status": 200}, {"status": 200}]})",
        R"({"routes": [{"path": "/a", "status": "200"}]})",
        R"({"routes": [{"path": "/a", "status": 700}]})",
        R"({"routes": [{"path": "/a", "status": 1e30}]})",
        R"({"routes": [{"path": "/a", "status": 4294967496}]})",
    };
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(server.LoadRoutes(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    ASSERT_TRUE(server.LoadRoutes(
        R"({"routes": [{"path": "/b", "status": 503, "body": "busy", "delayMs": 20}]})", &error))
        << error;

    Outcome a, b;
    Fetch(server.Url("/a"), a);
    Fetch(server.Url("/b"), b);
    ASSERT_TRUE(StepUntil([&] { return a.ran && b.ran; }));
    EXPECT_EQ(a.response.statusCode, 404);
    EXPECT_EQ(b.response.statusCode, 503);
    EXPECT_EQ(b.response.body, "busy");
    // Both transfers run at once, so the order of arrival is not fixed.
    EXPECT_THAT(server.Requests(), ::testing::UnorderedElementsAre("/a", "/b"));
}

}  // namespace

namespace {

TEST(HttpWait, WaitForTransfersHoldsUntilResultsAreQueuedSoTheNextFrameDeliversThem) {
    Harness h;
    tools::DevServer server;
    ASSERT_TRUE(server.Start());
    Outcome slow, quick;
    Http::Get(server.Url("/delay/150"), 5, [&](const HttpResponse& r) {
        slow.ran = true;
        slow.response = r;
    });
    // 10 ms against a reply delayed by 150 ms: the wait gives up and returns false without
    // disturbing the transfer, which the next call sees through.
    EXPECT_FALSE(Http::WaitForTransfers(0.01)) << "still transferring";
    EXPECT_TRUE(Http::WaitForTransfers(5));
    EXPECT_FALSE(slow.ran) << "results arrive through the loop, never inside the wait";
    h.Step();
    EXPECT_TRUE(slow.ran);
    EXPECT_EQ(slow.response.statusCode, 200);
    // Refused schemes and cancelled requests never hold it up.
    Http::Get("ftp://127.0.0.1/", 5, [&](const HttpResponse&) { quick.ran = true; });
    // Left running, this transfer would outlast the half second allowed below and make the wait
    // return false.
    Http::Get(server.Url("/delay/5000"), 10).Cancel();
    EXPECT_TRUE(Http::WaitForTransfers(0.5));
    h.Step();
    EXPECT_TRUE(quick.ran);
}

}  // namespace
