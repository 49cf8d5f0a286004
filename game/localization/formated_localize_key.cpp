/*
 * Builds its label in one pass: translate the pattern, fill in the inputs, optionally upper-case
 * the result, then show it.
 */
#include "game/localization/formated_localize_key.h"

#include "game/localization/localizator.h"
#include "game/localization/text_case.h"
#include "game/localization/text_format.h"

namespace game {

void FormatedLocalizeKey::OnStart() {
    txtLocalize = GetComponent<engine::Text>();
    std::vector<std::string> inputs;
    // An unset input still adds an empty string, so the later inputs keep their placeholder
    // numbers.
    for (auto& in : formatInputs) inputs.push_back(in ? in->Text() : std::string());
    std::string s = FormatPattern(Localizator::GetString(key), inputs);
    if (isUpper) s = ToUpperText(s);
    if (txtLocalize) txtLocalize->SetText(std::move(s));
    // These run after the text is set, so a callback can read the finished label.
    for (auto& fn : onEndInit)
        if (fn) fn();
}

}  // namespace game
