#pragma once
// What the privacy module derives from the device's system language: the code sent to the
// server ("&language=JP") and the caption of the privacy-policy link in the consent window.
#include <string>

#include "engine/core/application.h"

namespace game::GDPRWrapper {

class PrivacyLanguage {
public:
    // "ZH", "FR", "DE", "IT", "JP", "KR", "RU", "ES"; "EN" for every other language.
    static std::string Code(engine::SystemLanguage language);
    // "Privacy Policy" in the language, English for the ones without a caption of their own.
    static std::string LinkCaption(engine::SystemLanguage language);
};

}  // namespace game::GDPRWrapper
