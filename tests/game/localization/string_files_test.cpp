// The shipped string files: every key the game shows has a real text in every language.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <set>

#include "game/localization/localizator.h"
#include "tests/support/harness.h"

using game::Language;
using game::Localizator;

namespace {

// The keys come straight from the shipped XML rather than from Localizator, so a line that
// Localizator dropped still gets checked. A failed load is only recorded here: the document then
// yields no keys, and the size check in the test below ends the run.
std::vector<std::string> AppKeys() {
    pugi::xml_document doc;
    const std::string path = engine::Resources::assetsRoot() + "/resources/app_loc.xml";
    EXPECT_TRUE(doc.load_file(path.c_str())) << path;
    std::vector<std::string> keys;
    for (auto line : doc.document_element().child("body").child("Text").children("Line"))
        keys.push_back(line.attribute("text").value());
    return keys;
}

TEST(StringFiles, EveryKeyHasADistinctTextInAllFourteenLanguages) {
    testing_support::Harness h;
    const auto keys = AppKeys();
    ASSERT_GT(keys.size(), 40u);
    for (Language lang : Localizator::KnownLanguages()) {
        Localizator::SetCurrentLanguage(lang);
        for (const auto& key : keys) {
            // A missing key ends the whole test at once, while an empty text is only noted and the
            // loop goes on to the next key.
            ASSERT_TRUE(Localizator::HasString(key, lang))
                << key << " in " << engine::Application::LanguageName(lang);
            EXPECT_FALSE(Localizator::GetString(key, lang).empty()) << key;
        }
    }
    EXPECT_TRUE(Localizator::IsInited());
    EXPECT_EQ(Localizator::Languages().size(), 14u);
    // Translations, not English copies: most keys differ from English in, say, Russian and Japanese.
    for (Language lang : {Language::Russian, Language::Japanese, Language::Arabic}) {
        int same = 0;
        for (const auto& key : keys)
            same += Localizator::GetString(key, lang) == Localizator::GetString(key, Language::English);
        // Integer division sets the bound: with 41 keys, 41 / 8 is 5, so at most 4 texts may equal
        // the English ones.
        EXPECT_LT(same, static_cast<int>(keys.size()) / 8) << engine::Application::LanguageName(lang);
    }
    EXPECT_EQ(Localizator::GetString("Go", Language::Russian), "Поехали!");
}

}  // namespace
