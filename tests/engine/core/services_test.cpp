/*
 * Exercises the engine's small services: an event list, the seeded random source, the log stream,
 * and the application queries for addresses, platform, language and device id. The application and
 * log calls are static and share process-wide state, so the tests clear the URL opener, drop the
 * log subscription and restore the product name before they end. Those tests build a Harness
 * first, and the log test also steps it, because lines from other threads are delivered by the
 * loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

TEST(Events, HandlersRunInOrderAndMayUnsubscribeDuringARaise) {
    Event<int> ev;
    ev.Raise(1);  // nobody listens: fine
    std::vector<std::string> calls;
    SubscriptionId second = 0, third = 0;
    // The handler captures the ids by reference and reads them only when raised, after the three
    // Subscribe calls have assigned them. Captured by value, third would still be 0 here.
    SubscriptionId first = ev.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.Unsubscribe(first);                                 // itself
        ev.Unsubscribe(third);                                 // one not yet reached
        ev.Subscribe([&](int) { calls.push_back("added"); });  // waits for the next raise
    });
    second = ev.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    third = ev.Subscribe([&](int) { calls.push_back("third"); });
    // In this raise first removes itself and third, so third is skipped although it was subscribed
    // when the raise began, and second still runs. The next raise reaches second and then the
    // added handler, which are the two that Count sees.
    ev.Raise(2);
    ev.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 2", "second 3", "added"}));
    EXPECT_EQ(ev.Count(), 2u);
    (void)second;
}

TEST(RandomSource, SeedsRepeatAndRangesKeepTheirEnds) {
    Random::InitState(42);
    std::vector<uint64_t> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::NextU64());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::NextU64(), a[static_cast<size_t>(i)]);

    std::set<int> ints;
    // With five possible values, 2000 draws leave practically no chance of missing one, so the set
    // shows both that -2 is reached and that 3 is not.
    for (int i = 0; i < 2000; ++i) ints.insert(Random::Range(-2, 3));
    EXPECT_EQ(ints, (std::set<int>{-2, -1, 0, 1, 2}));  // max is exclusive
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        // The float overload may return its upper end, unlike the integer one and Value().
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(LogStream, LinesFromWorkersReachSubscribersOnTheMainThread) {
    Harness h;
    struct Line {
        std::string text;
        LogType type;
        bool hasStack;
        // The thread the handler ran on, not the one that logged the line.
        std::thread::id thread;
    };
    std::vector<Line> lines;
    const SubscriptionId sub =
        Log::MessageReceived().Subscribe([&](const std::string& text, const std::string& stack, LogType t) {
            lines.push_back({text, t, !stack.empty(), std::this_thread::get_id()});
        });
    Log::Info("on main");
    // Joined before the check, so the Error call has already returned and only the queueing can
    // explain the missing line.
    std::thread([] { Log::Error("from a worker"); }).join();
    ASSERT_EQ(lines.size(), 1u);  // the worker's line waits for the frame's drain
    h.Step();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_FALSE(lines[0].hasStack);
    EXPECT_EQ(lines[1].text, "from a worker");
    EXPECT_EQ(lines[1].type, LogType::Error);
    EXPECT_TRUE(lines[1].hasStack);
    EXPECT_EQ(lines[1].thread, std::this_thread::get_id());
    // The handler refers to the local list, so it must not stay subscribed after the test returns.
    Log::MessageReceived().Unsubscribe(sub);
    EXPECT_TRUE(std::regex_match(Log::Timestamp(), std::regex(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )")));
}

TEST(ApplicationInfo, OnlyWebAddressesOpenAndThePlatformAndLanguageParse) {
    Harness h;
    std::vector<std::string> opened;
    // The opener reports success, so a false from OpenURL below means the address was turned down
    // before reaching it.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    const std::vector<std::pair<std::string, bool>> urls = {
        {"https://example.org/terms?a=1&b=2", true},
        {"HTTP://example.org/x; rm -rf ~", true},  // one argument to the browser, never a shell line
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
    };
    for (const auto& [u, ok] : urls) {
        SCOPED_TRACE(u);
        EXPECT_EQ(Application::OpenURL(u), ok);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{urls[0].first, urls[1].first}));
    Application::SetUrlOpener(nullptr);

    EXPECT_EQ(Application::ParsePlatform("Android"), RuntimePlatform::Android);
    EXPECT_EQ(Application::ParsePlatform("ios"), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Application::ParsePlatform("amiga"), std::nullopt);
    // The region decides between the two Chinese scripts, while an unknown language gives no value
    // instead of a default.
    const std::vector<std::pair<const char*, std::optional<SystemLanguage>>> langs = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"Russian", SystemLanguage::Russian},
        {"pt-BR", SystemLanguage::Portuguese},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"C", SystemLanguage::English},
        {"de", SystemLanguage::German},
        {"xx_YY", std::nullopt},
    };
    for (const auto& [text, lang] : langs) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Application::ParseLanguage(text), lang);
    }
}

TEST(ApplicationInfo, TheDeviceIdentifierIsStableAndBelongsToThisMachineAndProduct) {
    Harness h;
    const std::string saved = Application::productName();
    auto fresh = [](const std::string& product) {
        Application::SetProductName(product);
        Application::SetDeviceUniqueIdentifier("");
        return Application::deviceUniqueIdentifier();
    };
    const std::string a = fresh("game-a");
    EXPECT_GE(a.size(), 8u);
    EXPECT_EQ(fresh("game-a"), a);
    std::error_code ec;
    if (std::filesystem::exists("/etc/machine-id", ec) ||
        std::filesystem::exists("/var/lib/dbus/machine-id", ec)) {
        // Checked only where a machine id file exists; elsewhere the test asks just for length and
        // stability.
        EXPECT_NE(fresh("game-b"), a);  // a digest with the product name, not the raw machine id
    }
    Application::SetProductName(saved);
}
