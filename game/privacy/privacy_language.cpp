/*
 * Two stateless switches map the same system-language values to a short code and to a link
 * caption. Both list the same languages, so one that has its own code also has its own caption. A
 * language added to only one switch would mix its own code with the English caption, or the
 * reverse.
 */
#include "game/privacy/privacy_language.h"

namespace game::GDPRWrapper {

using engine::SystemLanguage;

std::string PrivacyLanguage::Code(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return "ZH";
        case SystemLanguage::French: return "FR";
        case SystemLanguage::German: return "DE";
        case SystemLanguage::Italian: return "IT";
        // "JP" and "KR" are not the ISO 639 language codes, which are "ja" and "ko", so do not
        // swap in a standard code table.
        case SystemLanguage::Japanese: return "JP";
        case SystemLanguage::Korean: return "KR";
        case SystemLanguage::Russian: return "RU";
        case SystemLanguage::Spanish: return "ES";
        default: return "EN";
    }
}

std::string PrivacyLanguage::LinkCaption(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional: return "隱私政策";
        case SystemLanguage::French: return "Politique de confidentialité";
        case SystemLanguage::German: return "Datenschutzrichtlinie";
        case SystemLanguage::Italian: return "Informativa sulla Privacy";
        case SystemLanguage::Japanese: return "プライバシーポリシー";
        case SystemLanguage::Korean: return "개인 정보 보호 정책";
        case SystemLanguage::Russian: return "Политика конфиденциальности";
        case SystemLanguage::Spanish: return "Política de Privacidad";
        default: return "Privacy Policy";
    }
}

}  // namespace game::GDPRWrapper
