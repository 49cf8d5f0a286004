/*
 * Feeds the static Localizator with language lists and string files registered as in-memory
 * resources, then checks which language it picks, which text a key gives and what it logs. Inputs
 * are registered first; an explicit Init or the first question then loads them. The state is
 * static and is kept after loading, so a test that wants the language chosen again calls Reset,
 * and one that only changed string files calls Init. The fixture collects log messages, since bad
 * input shows up there and not as an error to the caller.
 */
#include "game/localization/localizator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "tests/support/harness.h"

using engine::Resources;
using game::Language;
using game::Localizator;
using testing_support::Harness;

namespace {

// Adds the frame the parser expects around the lines and escapes nothing, so the lines must be
// valid XML themselves. Tests of damaged files write the whole text by hand.
std::string LocFile(const std::string& lines) {
    return "<root><body><Text>" + lines + "</Text></body></root>";
}

class LocalizatorTest : public ::testing::Test {
protected:
    // The harness exists before SetUp runs, so its data folder can serve as the assets root.
    void SetUp() override {
        // An empty assets folder: only what a test registers exists.
        Resources::SetAssetsRoot(h.dataDir());
        engine::Log::MessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, engine::LogType) { log.push_back(text); });
    }
    // The root is shared by the whole process and must not stay pointed at this test's folder.
    void TearDown() override { Resources::SetAssetsRoot(""); }
    // Both arguments are JSON arrays pasted in as they stand, brackets included. A second call
    // replaces the first list, but a localizator that has already loaded does not notice by
    // itself.
    void Langs(const std::string& app, const std::string& offer = "[]") {
        Resources::RegisterText("package:langs.json",
                                R"({"app_lang":)" + app + R"(,"offer_lang":)" + offer + "}");
    }
    // Compares whole messages, so the wording and the "Localizator: " prefix are part of what is
    // tested.
    bool Logged(const std::string& text) const {
        for (auto& l : log)
            if (l == text) return true;
        return false;
    }
    Harness h;
    std::vector<std::string> log;
};

TEST_F(LocalizatorTest, DisplayLanguageFollowsDeviceAndList) {
    // The device language wins if listed. Otherwise English is taken if listed, so German gives
    // English, and failing that the first entry, so French with RU and DE gives Russian. Both
    // Chinese variants of the device are served by the one CN entry.
    struct Case {
        std::string app;
        Language device;
        Language expected;
    } cases[] = {
        {R"(["EN","RU"])", Language::Russian, Language::Russian},
        {R"(["EN","RU"])", Language::German, Language::English},
        {R"(["RU","DE"])", Language::French, Language::Russian},
        {R"(["EN","CN"])", Language::ChineseTraditional, Language::Chinese},
        {R"(["EN","CN"])", Language::ChineseSimplified, Language::Chinese},
    };
    for (const auto& c : cases) {
        // Without the reset the language chosen in the pass before would still stand. The question
        // further down then loads everything, though Init is never called.
        Localizator::Reset();
        Langs(c.app);
        engine::Application::SetSystemLanguage(c.device);
        EXPECT_EQ(Localizator::CurrentLanguage(), c.expected) << c.app;
        EXPECT_TRUE(Localizator::DefLangLoaded());
    }
}

TEST_F(LocalizatorTest, EnglishComesFromUsElementsWhenListHasNoEnglishAndRenamesApply) {
    // JP, KR and CS in the list are read from elements JA, KO and CZ. The JP element carries
    // "wrong" to prove that the token is not used as the element name.
    Langs(R"(["RU","JP","KR","CS"])");
    Resources::RegisterText("app_loc", LocFile(R"(<Line text="go"><US>Go</US><RU>Пуск</RU><JA>ゴー</JA>)"
                                               R"(<KO>고</KO><CZ>Start</CZ><JP>wrong</JP></Line>)"));
    // Polish is in neither the list nor the file, so the display language has to be a fallback.
    engine::Application::SetSystemLanguage(Language::Polish);
    EXPECT_EQ(Localizator::GetString("go", Language::English), "Go");
    EXPECT_EQ(Localizator::GetString("go", Language::Japanese), "ゴー");
    EXPECT_EQ(Localizator::GetString("go", Language::Korean), "고");
    EXPECT_EQ(Localizator::GetString("go", Language::Czech), "Start");
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::Russian);  // first of the list
}

TEST_F(LocalizatorTest, FilePrecedenceLastLineWinsAndTextsAreTakenAsWritten) {
    // Here English is in the list and its texts come from EN elements, not from US as in the test
    // before.
    Langs(R"(["EN"])", R"(["EN"])");
    // The two lines for "a" differ in quotes and in the case of the element name; both forms must
    // be read, or the later one could not win.
    Resources::RegisterText("app_loc", LocFile(R"(<Line text='a'><EN>first</EN></Line>)"
                                               R"(<Line text="a"><en>second</en></Line>)"
                                               R"(<Line text="amp"><EN>Tom &amp; Jerry</EN></Line>)"
                                               R"(<Line text="cdata"><EN><![CDATA[<b>x</b>]]></EN></Line>)"
                                               R"(<Line text="empty"><EN></EN></Line>)"));
    Resources::RegisterText("offer_loc", LocFile(R"(<Line text="offer"><EN>from offer</EN></Line>)"));
    Resources::RegisterText("user_loc", LocFile(R"(<Line text="a"><EN>user</EN></Line>)"
                                                R"(<Line text="u"><EN>user only</EN></Line>)"));
    // Within a file the last line wins, but user_loc does not override a key that app_loc already
    // has; it only adds new ones such as "u".
    EXPECT_EQ(Localizator::GetString("a"), "second");
    // Entities stay undecoded, while a CDATA wrapper is removed and the markup inside it kept.
    EXPECT_EQ(Localizator::GetString("amp"), "Tom &amp; Jerry");
    EXPECT_EQ(Localizator::GetString("cdata"), "<b>x</b>");
    // An empty text counts as no translation, and the key itself is returned without the not-found
    // message.
    EXPECT_EQ(Localizator::GetString("empty"), "empty");
    EXPECT_EQ(Localizator::GetString("u"), "user only");
    EXPECT_EQ(Localizator::GetString("offer"), "from offer");
}

TEST_F(LocalizatorTest, MissingKeyMessageAndSubstitution) {
    Langs(R"(["EN"])");
    Resources::RegisterText("app_loc", LocFile(R"(<Line text="level"><EN>Level</EN></Line>)"
                                               R"(<Line text="42"><EN>forty-two</EN></Line>)"
                                               R"(<Line text="two words"><EN>spaced</EN></Line>)"));
    // The message is both returned as the text and logged, so an unknown key is visible on the
    // screen as well.
    EXPECT_EQ(Localizator::GetString("nope"), "String 'nope' не найдена (dl: True)");
    EXPECT_TRUE(Logged("Localizator: String 'nope' не найдена (dl: True)"));
    EXPECT_EQ(Localizator::Localize("[level] [42]!"), "Level forty-two!");
    // A hyphen cannot be part of a key, so the brackets and their content stay. Empty brackets, by
    // contrast, count as an empty key and are replaced by the not-found message.
    EXPECT_EQ(Localizator::Localize("[a-b] stays"), "[a-b] stays");
    EXPECT_EQ(Localizator::Localize("x[]y"), "xString '' не найдена (dl: True)y");
    // Only the inner pair encloses a key, so the outer brackets remain around the result. Spaces
    // are allowed within a key.
    EXPECT_EQ(Localizator::Localize("[[level]] [two words]"), "[Level] spaced");
    // Letters of any script are key characters; punctuation, symbols and emoji are not.
    Resources::RegisterText("user_loc", LocFile(R"(<Line text="уровень"><EN>level ru</EN></Line>)"
                                                R"(<Line text="ステージ2"><EN>stage jp</EN></Line>)"
                                                R"(<Line text="café"><EN>coffee</EN></Line>)"));
    // user_loc was registered after the first load, so the files have to be read again.
    Localizator::Init();
    EXPECT_EQ(Localizator::Localize("[уровень]/[ステージ2]/[café]"), "level ru/stage jp/coffee");
    // The multiplication sign lies among the accented letters in Unicode and must still not pass
    // as one. The last two entries are broken UTF-8, a lead byte without its continuation and a
    // sequence cut short; they must come back byte for byte.
    for (const char* kept : {"[a—b]", "[🚀]", "[a«b»]", "[2×2]", "[\xC3(]", "[\xE2\x80]"})
        EXPECT_EQ(Localizator::Localize(kept), kept) << kept;
    // Pathological input stays linear: a long run of "[" and word characters.
    const std::string huge(200000, '[');
    EXPECT_EQ(Localizator::Localize(huge), huge);
}

TEST_F(LocalizatorTest, ManualChangeStoresNameAndNotifies) {
    Langs(R"(["EN","RU"])");
    int changed = 0;
    // Initialised before subscribing, so the count holds only the manual change.
    Localizator::Init();
    Localizator::onChangedLang().Subscribe([&] { ++changed; });
    Localizator::SetCurrentLanguage(Language::Russian);
    EXPECT_EQ(engine::Prefs::GetString("PrefsLang"), "Russian");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::Russian);
    // Polish is not in the list. The result is English, not the Russian chosen before, and it is
    // the language really set that gets stored, not the one asked for.
    Localizator::SetCurrentLanguage(Language::Polish);
    EXPECT_EQ(engine::Prefs::GetString("PrefsLang"), "English");
    EXPECT_TRUE(Logged("Localizator: Не получилось установить язык Polish извне, выставлен English"));
}

// The direction follows the language both at the first load and at each manual change, so going
// back to English has to undo it.
TEST_F(LocalizatorTest, ArabicLaysTheScreensOutRightToLeft) {
    using engine::LayoutDirection;
    using engine::UiSystem;
    Langs(R"(["EN","AR"])");
    engine::Application::SetSystemLanguage(Language::Arabic);
    Localizator::Init();
    EXPECT_EQ(UiSystem::layoutDirection(), LayoutDirection::RightToLeft);
    Localizator::SetCurrentLanguage(Language::English);
    EXPECT_EQ(UiSystem::layoutDirection(), LayoutDirection::LeftToRight);
    Localizator::SetCurrentLanguage(Language::Arabic);
    EXPECT_EQ(UiSystem::layoutDirection(), LayoutDirection::RightToLeft);
}

TEST_F(LocalizatorTest, StoredLanguageDecidesOnlyInEditor) {
    Langs(R"(["EN","RU","DE"])");
    // The same stored value is met twice: a player build ignores it and follows the device, while
    // the editor obeys it.
    engine::Prefs::SetString("PrefsLang", "German");
    engine::Application::SetSystemLanguage(Language::Russian);
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::Russian);
    // The language is already settled, so the editor flag would have no effect without a reset.
    Localizator::Reset();
    engine::Application::SetEditor(true);
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::German);
    // The flag is global; left on, it would change how later tests pick their language.
    engine::Application::SetEditor(false);
}

// The settings' language pick survives a restart on a device of another language; a manual
// change alone (PrefsLang) still counts only in the editor.
TEST_F(LocalizatorTest, PlayersPickIsKeptAcrossLaunches) {
    Langs(R"(["EN","RU","DE"])");
    engine::Application::SetSystemLanguage(Language::German);
    // Takes effect now but is forgotten at the next start, where the German device decides again.
    Localizator::SetCurrentLanguage(Language::Russian);
    Localizator::Reset();
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::German);

    // Writes the same PrefsLang entry as a manual change and also one under kPlayerLang, which is
    // the entry that counts outside the editor.
    Localizator::SetPlayerLanguage(Language::Russian);
    EXPECT_EQ(engine::Prefs::GetString(Localizator::kPrefsLang), "Russian");
    engine::Prefs::Reload();  // a new run reads the file
    Localizator::Reset();
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::Russian);

    // A name that matches no language is logged and skipped, and the choice falls through to the
    // device.
    engine::Prefs::SetString(Localizator::kPlayerLang, "Klingon");
    Localizator::Reset();
    EXPECT_EQ(Localizator::CurrentLanguage(), Language::German);
    EXPECT_TRUE(
        Logged("Localizator: stored language \"Klingon\" under PlayerLang is unknown and was ignored"));
}

TEST_F(LocalizatorTest, UnusableLanguageListFallsBackToEnglishAndStillStarts) {
    // The three failures are an absent file, text that is not JSON, and a list in which JP and JA
    // both lead to the element JA.
    struct Case {
        const char* langs;  // nullptr: no file
        const char* logged;
    } cases[] = {
        {nullptr, "Отсутствует файл langs.json"},
        {"{not json", "Localizator: langs.json is not a JSON object; the game goes on in English"},
        {R"({"app_lang":["EN","XX","JP","JA"],"offer_lang":[]})",
         "Localizator: langs.json gives two tokens one element; the game goes on in English"},
    };
    // Russian text is provided and the device is Russian, so getting "Play" shows that the whole
    // game fell back to English and not just one key.
    Resources::RegisterText("app_loc", LocFile(R"(<Line text="play"><EN>Play</EN><RU>Играть</RU></Line>)"));
    Resources::RegisterText("offer_loc", LocFile(""));
    engine::Application::SetSystemLanguage(Language::Russian);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.langs ? c.langs : "no file");
        Localizator::Reset();
        // An old message could otherwise satisfy the check for this case.
        log.clear();
        if (c.langs)
            Resources::RegisterText("package:langs.json", c.langs);
        else
            Resources::UnregisterText("package:langs.json");
        EXPECT_EQ(Localizator::GetString("play"), "Play");
        EXPECT_TRUE(Localizator::IsInited());
        EXPECT_EQ(Localizator::CurrentLanguage(), Language::English);
        EXPECT_TRUE(Logged(c.logged));
    }
}

TEST_F(LocalizatorTest, BadInputIsReportedAndSurvived) {
    // An unknown token is logged and passed over; it does not spoil the rest of the list.
    Langs(R"(["EN","XX"])");
    Localizator::Init();
    EXPECT_TRUE(Logged("Localizator: Токен языка XX не используется!"));

    // A damaged optional file keeps what the mandatory files gave.
    Langs(R"(["EN"])");
    Resources::RegisterText("app_loc", LocFile(R"(<Line text="ok"><EN>fine</EN></Line>)"));
    // One file has a line without its key, the other is no XML at all. Neither may undo the "ok"
    // already read from app_loc.
    Resources::RegisterText("user_loc",
                            "<root><body><Text><Line><EN>no key</EN></Line></Text></body></root>");
    Resources::RegisterText("fake_update_loc", "this is not xml <");
    Localizator::Init();
    EXPECT_TRUE(Localizator::IsInited());
    EXPECT_EQ(Localizator::GetString("ok"), "fine");

    // Absence is treated apart from damage: it has a message of its own, which names both required
    // files.
    Resources::UnregisterText("app_loc");
    Localizator::Init();
    EXPECT_TRUE(
        Logged("Localizator: Не загружен app_loc.xml или offer_loc.xml файл! Убедитесь в его наличии в "
               "папках Resources!"));
}

// Each pass damages one file in a different way, cut off, without a key or without the Text
// element, and expects the other files to load in full.
TEST_F(LocalizatorTest, EachStringFileLoadsOrFailsOnItsOwnAndTheLineNamesIt) {
    Langs(R"(["EN"])", R"(["EN"])");
    Resources::RegisterText("offer_loc", LocFile(R"(<Line text="offer"><EN>from offer</EN></Line>)"));
    Resources::RegisterText("user_loc", LocFile(R"(<Line text="user"><EN>from user</EN></Line>)"));
    Resources::RegisterText("fake_update_loc", LocFile(R"(<Line text="update"><EN>from update</EN></Line>)"));
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"app_loc", "<root><body><Text><Line text='a'><EN>cut short"},
        {"offer_loc", "<root><body><Text><Line><EN>no key</EN></Line></Text></body></root>"},
        {"user_loc", "<root><body></body></root>"},
    };
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        // Comes before the damaged text on purpose: in the app_loc pass the next line overwrites
        // it, in the other passes it stays intact.
        Resources::RegisterText("app_loc", LocFile(R"(<Line text="app"><EN>from app</EN></Line>)"));
        Resources::RegisterText(name, text);
        log.clear();
        Localizator::Init();
        EXPECT_TRUE(Localizator::IsInited());
        for (const auto& [key, file] :
             std::vector<std::pair<std::string, std::string>>{{"app", "app_loc"},
                                                              {"offer", "offer_loc"},
                                                              {"user", "user_loc"},
                                                              {"update", "fake_update_loc"}}) {
            // The damaged file's own key is not asked for, since its text cannot be expected.
            if (file == name) continue;
            EXPECT_EQ(Localizator::GetString(key), "from " + key) << key;
        }
        bool named = false;
        // Only the start is compared, up to the file name and colon; the reason after it differs
        // with the kind of damage.
        for (auto& l : log)
            named |= l.rfind("Localizator: Не загружен loc файл по причине (" + name + ": ", 0) == 0;
        EXPECT_TRUE(named) << name;
        // Repairs the file for the next pass. The key is the name up to its first underscore, so
        // "offer_loc" gets the key "offer" with "from offer", which is what the loop above looks
        // for.
        Resources::RegisterText(name,
                                LocFile("<Line text=\"" + name.substr(0, name.find('_')) + "\"><EN>from " +
                                        name.substr(0, name.find('_')) + "</EN></Line>"));
    }
}

}  // namespace
