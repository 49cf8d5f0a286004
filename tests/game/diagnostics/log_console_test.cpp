// The hidden log console: the capped lists and their collapsed counts, the time split of lines,
// the prefixing logger, the six-tap unlock, the password prompt and what it stores.
#include "game/diagnostics/qix_logger_console.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/sha256.h"
#include "engine/ui/button.h"
#include "game/config/game_config.h"
#include "game/diagnostics/button_logger.h"
#include "game/diagnostics/console_password.h"
#include "game/diagnostics/qix_logger.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using Console = QixLoggerConsole;

namespace {

// Types like a keyboard: the text arrives inside the next frame.
struct Typist : InputSource {
    // Text that arrives with the next poll; `Type` fills it and `Poll` empties it.
    std::string pending;
    // Clearing after the hand-over delivers each piece once; without it every later frame would
    // type the same text again.
    void Poll() override {
        Input::Text(pending);
        pending.clear();
    }
};

// The console keeps its lists and switches in statics, which outlive a test, so the fixture resets
// them both before and after each one. Tests then do not depend on their order.
class LogConsole : public ::testing::Test {
protected:
    LogConsole() {
        Console::ResetStatics();
        GameConfig::Reset();
        // The configuration holds the SHA-256 digest of the password, not its text; the tests type
        // the plain "open-sesame" against it.
        GameConfig::Override(ConsolePassword::kConfigKey, Sha256Hex("open-sesame"));
        Input::SetSource(&typist);
    }
    ~LogConsole() override {
        // `typist` is a member and dies right after this body, so the input must let go of the
        // pointer first.
        Input::SetSource(nullptr);
        Console::ResetStatics();
        GameConfig::Reset();
    }
    // `logs` is null until a line has been captured, and again after the console is switched off,
    // so call this only once a capture has happened.
    static const std::vector<Console::Log>& Full() { return *Console::logs; }
    static const std::vector<Console::Log>& Collapsed() { return *Console::collapsedLogs; }
    static int CountOf(const std::string& message) {
        for (const auto& l : Collapsed())
            if (l.message == message) return l.logCount;
        return 0;
    }
    // Runs one frame before returning, so a test can read the state the console has after its
    // start-up.
    Console* MakeConsole() {
        auto* c = SceneObject::Create("QixLoggerConsole")->AddComponent<Console>();
        h.Step();
        return c;
    }
    // Both components share one object: clicks go to the Button, while the tap count is read from
    // the ButtonLogger beside it.
    Button* MakeUnlockButton() {
        auto* obj = SceneObject::Create("ButtonLogger");
        auto* b = obj->AddComponent<Button>();
        obj->AddComponent<ButtonLogger>();
        return b;
    }
    void TapSixTimes(Button* b) {
        // All six clicks fall between two frames; the step afterwards lets the console react to
        // them.
        for (int i = 0; i < 6; ++i) b->Click();
        h.Step();
    }
    // Types into the focused field over a few frames, one piece per frame.
    void Type(const std::string& text) {
        h.Step(2);  // the prompt takes the keyboard focus
        typist.pending = text;
        h.Step(2);
    }
    // Saves first, so that the file read back holds the preferences set so far and not an older
    // state.
    std::string PrefsFileText() const {
        Prefs::Save();
        std::ifstream in(Prefs::FilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testing_support::Harness h;
    Typist typist;
};

TEST_F(LogConsole, TheThreeHundredAndFirstLineDropsTheOldest) {
    for (int i = 0; i < 301; ++i) Console::Capture("line " + std::to_string(i), "", LogType::Log);
    ASSERT_EQ(Full().size(), 300u);
    EXPECT_EQ(Full().front().message, "line 1");
    EXPECT_EQ(Full().back().message, "line 300");
    EXPECT_EQ(Collapsed().size(), 300u);
    EXPECT_EQ(Collapsed().front().message, "line 1");
}

TEST_F(LogConsole, CollapsedCountsComeFromTheEntriesStillHeld) {
    // Message and trace are equal, so these three share one collapsed entry with a count of 3.
    for (int i = 0; i < 3; ++i) Console::Capture("same", "at x", LogType::Warning);
    Console::Capture("same", "at y", LogType::Warning);  // another trace: another entry
    EXPECT_EQ(Collapsed().size(), 2u);
    EXPECT_EQ(Collapsed()[0].logCount, 3);
    EXPECT_EQ(Collapsed()[1].logCount, 1);
    // The 4 lines above and these 296 make exactly 300: the list is full but has dropped nothing
    // yet.
    for (int i = 0; i < 296; ++i) Console::Capture("other " + std::to_string(i), "", LogType::Log);
    // Full: same x3, same/y, 296 others. Two more "same" lines push the two oldest out.
    Console::Capture("same", "at x", LogType::Warning);
    Console::Capture("same", "at x", LogType::Warning);
    EXPECT_EQ(Collapsed()[0].logCount, 3);  // five seen, three held
    // The two lines pushed out were the first two "same" lines, so the third of them is now the
    // oldest.
    EXPECT_EQ(Full().front().message, "same");
    // The full list must agree with the collapsed count: one line left of the first three plus the
    // two new ones makes 3.
    EXPECT_EQ(std::count_if(Full().begin(), Full().end(), [](auto& l) { return l.stackTrace == "at x"; }), 3);
    // Clearing empties the lists but keeps them allocated, otherwise `Full()` would dereference
    // null on the next line.
    Console::ClearLogs();
    EXPECT_TRUE(Full().empty() && Collapsed().empty());
}

TEST_F(LogConsole, ALeadingDateAndTimeIsSplitOffTheLine) {
    struct Case {
        std::string line, timestamp, message;
    };
    // Only a bracketed, real calendar time is split off. 29 February passes in 2024, a leap year,
    // and fails in 2025; month 13 and a "T" between date and time fail too. A rejected line stays
    // whole in the message. The split part ends in one blank, even in the third row, where the
    // line stops at the bracket.
    const std::vector<Case> cases = {
        {"[2026-12-25 04:23:42] hello", "[2026-12-25 04:23:42] ", "hello"},
        {"[2024-02-29 23:59:59] leap", "[2024-02-29 23:59:59] ", "leap"},
        {"[2026-12-25 04:23:42]", "[2026-12-25 04:23:42] ", ""},
        {"[2025-02-29 10:00:00] no such day", "", "[2025-02-29 10:00:00] no such day"},
        {"[2026-13-01 10:00:00] month 13", "", "[2026-13-01 10:00:00] month 13"},
        {"[2026-12-25T04:23:42] x", "", "[2026-12-25T04:23:42] x"},
        {"no time here", "", "no time here"},
        {"[", "", "["},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Each row starts with fresh lists, so no earlier row can affect the entry that is read
        // back.
        Console::ResetStatics();
        Console::Capture(c.line, "", LogType::Log);
        EXPECT_EQ(Full().back().timestamp, c.timestamp) << c.line;
        EXPECT_EQ(Full().back().message, c.message) << c.line;
    }
}

TEST_F(LogConsole, LoggersAddOneBlankToTheirPrefixAndFeedTheConsoleDirectlyWhenAsked) {
    std::vector<std::pair<std::string, LogType>> lines;
    Log::MessageReceived().Subscribe(
        [&](const std::string& t, const std::string&, LogType type) { lines.emplace_back(t, type); });
    QixLogger::GetInstance("Store").Log("ready");
    // The prefix already ends in a blank here, yet the line must read "Store slow" with a single
    // one.
    QixLogger::GetInstance("Store ").LogWarning("slow");
    // The first argument replaces the prefix for one call; as it is only blanks, the instance's
    // own "Store" is used.
    QixLogger::GetInstance("Store").LogError("  ", "blank prefix falls back");
    QixLogger::Logger().Log("Net ", "retry");
    EXPECT_EQ(lines,
              (std::vector<std::pair<std::string, LogType>>{{"Store ready", LogType::Log},
                                                            {"Store slow", LogType::Warning},
                                                            {"Store blank prefix falls back", LogType::Error},
                                                            {"Net retry", LogType::Log}}));
    // Four lines were logged, but with the direct feed off and no capture attached none reached
    // the console, so its lists were not even created.
    EXPECT_FALSE(Console::logs);
    // From here the loggers hand their lines straight to the console; no console object exists in
    // this test.
    Console::customCodeEnable = true;
    QixLogger::GetInstance("Store").Log("direct");
    QixLogger::Logger().LogException(std::runtime_error("boom"));
    ASSERT_EQ(Full().size(), 2u);
    EXPECT_EQ(Full()[0].message, "Store direct");
    EXPECT_EQ(Full()[1].type, LogType::Exception);
}

TEST_F(LogConsole, FiveTapsDoNothingAndTheSixthOpensThePromptAndRestartsTheCount) {
    Console* console = MakeConsole();
    Button* b = MakeUnlockButton();
    for (int i = 0; i < 5; ++i) b->Click();
    h.Step();
    EXPECT_FALSE(console->password);
    b->Click();
    // The count restarts within the sixth click itself, before any frame runs, so the next six
    // taps start from zero.
    EXPECT_EQ(b->gameObject()->GetComponent<ButtonLogger>()->currentCountTaps, 0);
    h.Step();
    EXPECT_TRUE(console->password);
    // The taps only bring up the prompt; the window and the capture wait for the right password.
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(Console::captureAttached());
    TapSixTimes(b);  // six more close the prompt again
    EXPECT_FALSE(console->password);
}

TEST_F(LogConsole, AWrongPasswordKeepsThePromptAndTheRightOneOpensTheWindowAndStartsCapture) {
    Console* console = MakeConsole();
    TapSixTimes(MakeUnlockButton());
    ASSERT_TRUE(console->password);
    // One letter short. No confirming key is pressed in this test: the field's content is compared
    // as it stands, so the single letter typed below completes the password.
    Type("open-sesam");
    EXPECT_TRUE(console->password);
    EXPECT_FALSE(console->visible);
    Type("e");  // the field now holds the password
    EXPECT_FALSE(console->password);
    EXPECT_TRUE(console->visible);
    EXPECT_TRUE(Console::captureAttached());
    // What is remembered is the flag "true"; the next check makes sure that the password itself is
    // not in the saved file.
    EXPECT_EQ(Prefs::GetString(Console::kPrefsKey), "true");
    EXPECT_EQ(PrefsFileText().find("open-sesame"), std::string::npos);
    // Dear ImGui keeps its own copies of the text being edited, so emptying the console's buffer
    // alone would leave the password in memory. `TextA` and `InitialTextA` hold UTF-8 text,
    // `TextW` wide characters.
    const ImGuiInputTextState& field = ImGui::GetCurrentContext()->InputTextState;
    EXPECT_EQ(std::string(field.TextA.begin(), field.TextA.end()).find("open"), std::string::npos);
    EXPECT_EQ(std::string(field.InitialTextA.begin(), field.InitialTextA.end()).find("open"),
              std::string::npos);
    // Checks every element, not just those before the terminator, so that leftovers behind it are
    // found as well.
    for (ImWchar c : field.TextW) EXPECT_EQ(c, 0);

    // Goes through `Log`, not `Console::Capture`, so it can reach the list only because the
    // capture is attached.
    Log::Error("worker failed");
    h.Step();
    ASSERT_TRUE(Console::logs);
    const Console::Log& last = Full().back();
    EXPECT_EQ(last.message, "worker failed");
    EXPECT_EQ(last.type, LogType::Error);
    EXPECT_FALSE(last.stackTrace.empty());
    // The text has no leading date, and `Capture` alone leaves the timestamp of such a line empty,
    // as the split test shows.
    EXPECT_FALSE(last.timestamp.empty());  // stamped on arrival
}

TEST_F(LogConsole, OnceThePasswordWasEnteredTheConsoleOpensByItselfAndSixTapsToggleIt) {
    // Puts the console in the state after an earlier unlock; it must be set before the console
    // starts, as that is when it opens by itself.
    Prefs::SetString(Console::kPrefsKey, "true");
    Console* console = MakeConsole();
    EXPECT_TRUE(console->visible);
    EXPECT_TRUE(Console::captureAttached());
    Button* b = MakeUnlockButton();
    TapSixTimes(b);
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(console->password);
    // Closing the window also detaches the capture, and reopening it below attaches it again,
    // without a prompt either way.
    EXPECT_FALSE(Console::captureAttached());
    TapSixTimes(b);
    EXPECT_TRUE(console->visible);
    EXPECT_TRUE(Console::captureAttached());

    // A second console brought by a later scene removes itself.
    SceneObject::Create("Again")->AddComponent<Console>();
    h.Step();
    EXPECT_EQ(FindObjectsOfType<Console>().size(), 1u);
}

TEST_F(LogConsole, TheSwitchedOffConsoleShowsNothingAndDropsItsLists) {
    Prefs::SetString(Console::kPrefsKey, "true");
    Console* console = MakeConsole();
    // Makes sure that the lists exist, so the null check at the end proves they were dropped.
    Console::Capture("kept?", "", LogType::Log);
    Console::enableConsole = false;
    h.Step();
    EXPECT_FALSE(console->visible);
    EXPECT_FALSE(Console::logs);
}

TEST_F(LogConsole, ThePasswordMatchesOnlyItsConfiguredDigest) {
    struct Case {
        std::string digest, typed;
        bool matches;
    };
    const std::string d = Sha256Hex("rocket-dev1");
    std::string upper = d;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The digest's letter case does not matter, but a digest of 63 digits, or one of 64 characters
    // that are not hexadecimal, matches nothing.
    const std::vector<Case> cases = {
        {d, "rocket-dev1", true},
        {upper, "rocket-dev1", true},
        {d, "rocket-dev2", false},
        {d, "rocket-dev", false},
        {d, "", false},
        {d.substr(0, 63), "rocket-dev1", false},
        {std::string(64, 'g'), "rocket-dev1", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        GameConfig::Override(ConsolePassword::kConfigKey, c.digest);
        EXPECT_EQ(ConsolePassword::Matches(c.typed), c.matches) << c.digest << " / " << c.typed;
    }
    EXPECT_TRUE(ConsolePassword::ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(ConsolePassword::ConstantTimeEquals("abc", "abd"));
    // Different lengths are unequal even when one text is the beginning of the other.
    EXPECT_FALSE(ConsolePassword::ConstantTimeEquals("abc", "abcd"));
}

TEST_F(LogConsole, TheWindowKeepsTheMarginsInBothOrientationsAndHalvesInLandscape) {
    Console c;
    // A margin of 20 on each side: 1280 - 40 = 1240 wide. The height is 720 - 40 = 680 less 1240 /
    // 15, about 82.7, which leaves about 597.3.
    EXPECT_EQ(c.LayoutWindow(1280, 720).width, 1240);
    EXPECT_FLOAT_EQ(c.LayoutWindow(1280, 720).height, 680 - 1240.0f / 15);
    c.windowSize = Console::WindowSize::HalfSize;
    // Half of 1280 is 640, less the two margins of 20 gives 600.
    EXPECT_EQ(c.LayoutWindow(1280, 720).width, 600);
    Console p;
    const auto full = p.LayoutWindow(720, 1280);
    EXPECT_EQ(full.width, 680);
    // The strip taken off the height is again 1240 / 15, from the long side, although the window
    // is only 680 wide here.
    EXPECT_FLOAT_EQ(full.height, 1240 - 1240.0f / 15);
    p.windowSize = Console::WindowSize::HalfSize;
    // In portrait the half size shortens the height, not the width: 1280 / 2 - 40 = 600.
    EXPECT_EQ(p.LayoutWindow(720, 1280).height, 600);
}

}  // namespace
