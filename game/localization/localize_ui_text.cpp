#include "game/localization/localize_ui_text.h"

#include "game/localization/localizator.h"
#include "game/localization/text_case.h"

namespace game {

void LocalizeUIText::OnCreate() {
    text = GetComponent<engine::Text>();
    if (text) keyToLoc = text->text();
}

void LocalizeUIText::OnEnable() {
    if (Localizator::IsInited()) {
        Localize();
    } else {
        initedSub_ = Localizator::onInitedEvent().Subscribe([this] { Localize(); });
        Localizator::Init();
    }
    changedSub_ = Localizator::onChangedLang().Subscribe([this] { Localize(); });
}

void LocalizeUIText::OnDisable() {
    Localizator::onChangedLang().Unsubscribe(changedSub_);
    Localizator::onInitedEvent().Unsubscribe(initedSub_);
    changedSub_ = initedSub_ = 0;
}

void LocalizeUIText::Localize() {
    if (!Localizator::IsInited()) Localizator::Init();
    if (!text) return;
    std::string s = Localizator::Localize(keyToLoc);
    if (upperText) s = ToUpperText(s);
    if (firstToUpper) s = FirstToUpperText(s);
    text->SetText(std::move(s));
}

}  // namespace game
