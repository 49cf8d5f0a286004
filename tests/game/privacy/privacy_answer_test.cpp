// What the service reads from a server's answer and from the device's language, as tables.
#include "game/privacy/privacy_answer.h"

#include <gtest/gtest.h>

#include "game/privacy/policy.h"
#include "game/privacy/privacy_language.h"

using namespace game::GDPRWrapper;
using engine::SystemLanguage;

namespace {

TEST(PrivacyAnswer, ReadsEveryKeyAndLetsMissingOrNullKeysDefault) {
    const auto full =
        ParsePrivacyAnswer(R"({"show_on_start": true, "start_text": "Body", "agree_button": "Yes",
        "disagree_button": "No", "title": "T", "key_link": "k", "privacy_url": "https://p/",
        "eula_url": "https://e/", "tos_url": "https://t/", "extra": [1, 2]})");
    // ASSERT ends the test here if parsing fails, because the lines below dereference the result.
    // The unknown key "extra", an array, must not make the parse fail.
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->show_on_start);
    EXPECT_EQ(full->start_text, "Body");
    EXPECT_EQ(full->agree_button, "Yes");
    EXPECT_EQ(full->disagree_button, "No");
    EXPECT_EQ(full->title, "T");
    EXPECT_EQ(full->key_link, "k");
    EXPECT_EQ(full->privacy_url, "https://p/");
    EXPECT_EQ(full->eula_url, "https://e/");
    EXPECT_EQ(full->tos_url, "https://t/");

    // An absent key and a null key must end up the same: false for the flag, an empty string for a
    // text. The second body covers both at once, since title is null there and tos_url is absent.
    for (const char* body : {"{}", R"({"show_on_start": null, "title": null})"}) {
        const auto a = ParsePrivacyAnswer(body);
        ASSERT_TRUE(a) << body;
        EXPECT_FALSE(a->show_on_start);
        EXPECT_EQ(a->title, "");
        EXPECT_EQ(a->tos_url, "");
    }
}

TEST(PrivacyAnswer, RefusesBodiesThatAreNotAnObjectOrHaveKeysOfTheWrongType) {
    // Each why is a fragment the reason must contain, not the whole message; for a wrongly typed
    // value it is the key's name. Nothing is converted: the string "false" and the number 0 are
    // both refused for show_on_start, while null passes in the test above.
    const struct {
        const char* body;
        const char* why;
    } cases[] = {
        {"", "empty body"},
        {"{\"show_on_start\": tru", "not valid JSON"},
        {"<html>502 Bad Gateway</html>", "not valid JSON"},
        {"[{\"show_on_start\": false}]", "not a JSON object"},
        {"\"show_on_start\"", "not a JSON object"},
        {R"({"show_on_start": "false"})", "show_on_start"},
        {R"({"show_on_start": 0})", "show_on_start"},
        {R"({"title": 5})", "title"},
        {R"({"privacy_url": {"href": "https://p/"}})", "privacy_url"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ParsePrivacyAnswer(c.body, &why)) << c.body;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.body << " -> " << why;
    }
}

// Portuguese and Arabic have no code of their own here and fall back to EN with the English
// caption. The three Chinese values share ZH and one caption in traditional characters.
TEST(PrivacyLanguage, CodesAndLinkCaptionsFollowTheSystemLanguage) {
    const struct {
        SystemLanguage language;
        const char* code;
        const char* caption;
    } cases[] = {
        {SystemLanguage::Japanese, "JP", "プライバシーポリシー"},
        {SystemLanguage::Korean, "KR", "개인 정보 보호 정책"},
        {SystemLanguage::Portuguese, "EN", "Privacy Policy"},
        {SystemLanguage::ChineseTraditional, "ZH", "隱私政策"},
        {SystemLanguage::ChineseSimplified, "ZH", "隱私政策"},
        {SystemLanguage::Chinese, "ZH", "隱私政策"},
        {SystemLanguage::Russian, "RU", "Политика конфиденциальности"},
        {SystemLanguage::German, "DE", "Datenschutzrichtlinie"},
        {SystemLanguage::French, "FR", "Politique de confidentialité"},
        {SystemLanguage::Italian, "IT", "Informativa sulla Privacy"},
        {SystemLanguage::Spanish, "ES", "Política de Privacidad"},
        {SystemLanguage::English, "EN", "Privacy Policy"},
        {SystemLanguage::Arabic, "EN", "Privacy Policy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrivacyLanguage::Code(c.language), c.code) << engine::Application::LanguageName(c.language);
        EXPECT_EQ(PrivacyLanguage::LinkCaption(c.language), c.caption);
    }
}

TEST(PrivacyBase, PlainHttpIsAcceptedOnlyForLoopbackHosts) {
    for (const char* ok :
         {"https://privacy.example.net/api/v3/privacy/", "http://127.0.0.1:18080/api/v3/privacy/",
          "http://localhost/api/", "http://[::1]:9/api/", "http://127.1.2.3/x", "HTTP://127.0.0.1/"})
        EXPECT_TRUE(Policy::IsAllowedBase(ok)) << ok;
    for (const char* bad : {"http://privacy.example.net/api/", "http://127.0.0.1@evil.example/api/",
                            "http://127.0.0.1.evil.example/", "http://1270.0.0.1/", "http://128.0.0.1/",
                            "ftp://127.0.0.1/", "file:///etc/passwd", "", "https://"})
        EXPECT_FALSE(Policy::IsAllowedBase(bad)) << bad;
}

}  // namespace
