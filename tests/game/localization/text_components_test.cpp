/*
 * Checks how text reaches a widget: bracketed keys in authored text, case options, text sources
 * nested in one another, and numbered patterns. The fixture registers a small string table in
 * memory, and its tests attach components to fresh labels and read back what the label shows. Some
 * results must appear within the call itself and others only after a frame, so the places where a
 * test steps the harness matter. The pattern cases at the end need no fixture, since they call the
 * formatter directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/localization/abstract_ingoing_text.h"
#include "game/localization/component_ingoing_text.h"
#include "game/localization/formated_localize_key.h"
#include "game/localization/ingoing_text_assets.h"
#include "game/localization/localizator.h"
#include "game/localization/localize_ui_text.h"
#include "game/localization/text_case.h"
#include "game/localization/text_format.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;

namespace {

class TextComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetAssetsRoot(h.dataDir());
        Resources::RegisterText("package:langs.json", R"({"app_lang":["EN","RU"],"offer_lang":[]})");
        // Only three of the five keys have a Russian text, so a new case run in Russian has to use
        // play, hello or of.
        Resources::RegisterText("app_loc", R"(<r><body><Text>
            <Line text="play"><EN>Play</EN><RU>Играть</RU></Line>
            <Line text="hello"><EN>HELLO WORLD</EN><RU>ПРИВЕТ МИР</RU></Line>
            <Line text="x"><EN>x</EN></Line>
            <Line text="of"><EN>{0} of {1}</EN><RU>{0} из {1}</RU></Line>
            <Line text="go"><EN>Go</EN></Line></Text></body></r>)");
    }
    void TearDown() override { Resources::SetAssetsRoot(""); }
    Text* Widget(const std::string& authored) {
        auto* o = SceneObject::Create("label");
        auto* t = o->AddComponent<Text>();
        t->SetText(authored);
        return t;
    }
    Harness h;
};

TEST_F(TextComponentsTest, AuthoredKeysFollowLanguageChanges) {
    Text* label = Widget("[play]");
    Text* mixed = Widget("Level [play]!");
    label->gameObject()->AddComponent<LocalizeUIText>();
    mixed->gameObject()->AddComponent<LocalizeUIText>();
    EXPECT_EQ(label->text(), "Play");
    EXPECT_EQ(mixed->text(), "Level Play!");
    // No frame is stepped between the language change and the checks, so active widgets must
    // rewrite their text inside this call.
    Localizator::SetCurrentLanguage(Language::Russian);
    EXPECT_EQ(label->text(), "Играть");
    EXPECT_EQ(mixed->text(), "Level Играть!");
    // A disabled widget no longer follows.
    label->gameObject()->SetActive(false);
    Localizator::SetCurrentLanguage(Language::English);
    EXPECT_EQ(label->text(), "Играть");
    EXPECT_EQ(mixed->text(), "Level Play!");
}

TEST_F(TextComponentsTest, CaseOptions) {
    struct Case {
        const char* authored;
        bool upper, first;
        Language lang;
        const char* expected;
    } cases[] = {
        {"[hello]", false, true, Language::English, "Hello world"},
        {"[hello]", false, true, Language::Russian, "Привет мир"},
        {"[x]", false, true, Language::English, "X"},
        {"[play]", true, false, Language::Russian, "ИГРАТЬ"},
        {"", false, true, Language::English, ""},
    };
    for (const auto& c : cases) {
        Localizator::SetCurrentLanguage(c.lang);
        Text* t = Widget(c.authored);
        auto* loc = t->gameObject()->AddComponent<LocalizeUIText>();
        // AddComponent has already localized the label with the default options, so options set
        // afterwards need an explicit Localize() to show.
        loc->upperText = c.upper;
        loc->firstToUpper = c.first;
        loc->Localize();
        EXPECT_EQ(t->text(), c.expected) << c.authored;
    }
    // Only the text between tags changes: the tag names and the hex digits ff0000 keep their lower
    // case.
    EXPECT_EQ(ToUpperText("<color=#ff0000>go</color> <b>on</b>"), "<color=#ff0000>GO</color> <b>ON</b>");
}

TEST_F(TextComponentsTest, TextSourcesComposeAndFormat) {
    auto go = std::make_shared<data::IngoingLocalize>("go");
    data::IngoingColor orange(go, {1, 0.5f, 0, 1});
    // Channels are rounded, not cut: 0.5 * 255 is 127.5, which becomes 128, or 80 in hex. Alpha is
    // left out of the tag.
    EXPECT_EQ(orange.Text(), "<color=#FF8000>Go</color>");
    data::IngoingFormatedText formatted;
    formatted.formatedText = std::make_shared<data::IngoingLocalize>("of");
    // A null input counts as empty text, so the pattern keeps its place for it and ends in a
    // space.
    formatted.inputTexts = {std::make_shared<data::IngoingText>("3"), nullptr};
    EXPECT_EQ(formatted.Text(), "3 of ");

    Text* t = Widget("");
    auto* three = t->gameObject()->AddComponent<IngoingText>();
    three->text_ = "3";
    auto* five = t->gameObject()->AddComponent<IngoingText>();
    five->text_ = "5";
    auto* f = t->gameObject()->AddComponent<FormatedLocalizeKey>();
    // The key and inputs arrive after AddComponent, so the text is formed during the next frame,
    // and the end callback runs once.
    f->key = "of";
    f->formatInputs = {three, five};
    int ended = 0;
    f->onEndInit.push_back([&] { ++ended; });
    h.Step();
    EXPECT_EQ(t->text(), "3 of 5");
    EXPECT_EQ(ended, 1);

    Text* w = Widget("");
    // The object is inactive while the component is added, so its source is already set when
    // activation writes the text, without a frame in between.
    w->gameObject()->SetActive(false);
    auto* c = w->gameObject()->AddComponent<ComponentIngoingText>();
    c->ingoingText = std::make_shared<data::IngoingColor>(go, glm::vec4(0, 1, 0, 1));
    w->gameObject()->SetActive(true);
    EXPECT_EQ(w->text(), "<color=#00FF00>Go</color>");
}

TEST(TextFormat, PatternsAndFaults) {
    struct Case {
        const char* pattern;
        std::vector<std::string> inputs;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"3", "5"}, "3 of 5"}, {"{{{0}}}", {"a"}, "{a}"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},     {"{0,5:N2}", {"x"}, "x"},
        {"{2} left", {"a"}, "{2} left"},      {"open {0", {"a"}, "open {0"},
    };
    // Doubled braces are escapes: in {{{0}}} the outer pairs give single braces around the input.
    // Width and number format are accepted but change nothing, and an index past the inputs or an
    // unclosed brace is copied through as written.
    for (const auto& c : cases) EXPECT_EQ(FormatPattern(c.pattern, c.inputs), c.expected) << c.pattern;
}

}  // namespace
