/*
 * Keeps a widget's authored text as the source and rewrites the shown text from it. Enabling
 * localizes at once or waits for the initialization event, then follows language changes until
 * disabled.
 */
#include "game/localization/localize_ui_text.h"

#include "game/localization/localizator.h"
#include "game/localization/text_case.h"

namespace game {

void LocalizeUIText::OnCreate() {
    text = GetComponent<engine::Text>();
    // Taken before Localize overwrites the widget, since a later language change needs the
    // bracketed keys again.
    if (text) keyToLoc = text->text();
}

void LocalizeUIText::OnEnable() {
    if (Localizator::IsInited()) {
        Localize();
    } else {
        // Subscribed before Init, so an event raised inside that call is not missed.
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
    Localizator::LocalizeInto(keyToLoc, localized_);
    if (upperText) localized_ = ToUpperText(localized_);
    // Runs last, so it wins when both flags are set: "PLAY" becomes "Play".
    if (firstToUpper) localized_ = FirstToUpperText(localized_);
    text->SetText(std::move(localized_));
    localized_.clear();  // a moved-from text is valid but unspecified
}

void LocalizeUIText::ReserveRoom() {
    const engine::Text* t = GetComponent<engine::Text>();
    if (!t) return;
    keyToLoc.reserve(t->text().size());
    if (Localizator::IsInited()) localized_.reserve(Localizator::Localize(t->text()).size());
}

}  // namespace game
