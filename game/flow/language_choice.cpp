/*
 * Offers the languages the string files support, steps through them in a ring and shows the
 * current one on a label. A step picks a neighbour from the offered list and hands it to
 * Localizator. While the component is enabled, the language and init events refresh the label too.
 */
#include "game/flow/language_choice.h"

#include <algorithm>

#include "engine/ui/text.h"
#include "game/flow/flow_sounds.h"
#include "game/localization/localizator.h"

namespace game {

std::vector<engine::SystemLanguage> LanguageChoice::Offered() {
    if (!Localizator::IsInited()) Localizator::Init();
    // The game's own string files carry every known language; the list file may name fewer.
    std::vector<engine::SystemLanguage> out;
    // A language is offered only when CheckLang gives it back unchanged.
    for (engine::SystemLanguage l : Localizator::KnownLanguages())
        if (Localizator::CheckLang(l) == l) out.push_back(l);
    // The list is never empty, so Step can take a remainder by its size.
    if (out.empty()) out.push_back(engine::SystemLanguage::English);
    return out;
}

void LanguageChoice::OnEnable() {
    changedSub_ = Localizator::onChangedLang().Subscribe([this] { Refresh(); });
    initedSub_ = Localizator::onInitedEvent().Subscribe([this] { Refresh(); });
    Refresh();
}

void LanguageChoice::OnDisable() {
    Localizator::onChangedLang().Unsubscribe(changedSub_);
    Localizator::onInitedEvent().Unsubscribe(initedSub_);
    changedSub_ = initedSub_ = 0;
}

void LanguageChoice::Step(int delta) {
    const auto langs = Offered();
    const auto it = std::find(langs.begin(), langs.end(), Localizator::CurrentLanguage());
    const int n = static_cast<int>(langs.size());
    // A current language outside the list counts as position 0.
    const int at = it == langs.end() ? 0 : static_cast<int>(it - langs.begin());
    // Wraps both ways, as % keeps the sign: with 3 languages, position 0 and delta -1, (-1 + 3) %
    // 3 gives 2.
    const int next = ((at + delta) % n + n) % n;
    FlowSounds::PlayClick();
    Localizator::SetPlayerLanguage(langs[static_cast<size_t>(next)]);
    Refresh();
}

void LanguageChoice::Refresh() {
    if (!label || !Localizator::IsInited()) return;
    const engine::SystemLanguage lang = Localizator::CurrentLanguage();
    label->SetText(Localizator::GetString("language_name", lang));
}

}  // namespace game
