/*
 * Both handlers write to the shared word store, from which later sends look up their words by key.
 */
#include "game/analytics/analytics_word_components.h"

#include "engine/core/prefs.h"
#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void ButtonSetAnalyticsKey::OnButtonClicked() { AnalyticsDictionaryExtensions::SetAnalyticsWord(key, value); }

void SessionCountKeySetter::OnEnable() {
    // With nothing stored, 0 + 1 makes the first count "1".
    const int n = engine::Prefs::GetInt(SESSION_COUNT_KEY, 0) + 1;
    AnalyticsDictionaryExtensions::SetAnalyticsWord(key, std::to_string(n));
    engine::Prefs::SetInt(SESSION_COUNT_KEY, n);
    engine::Prefs::Save();
}

}  // namespace game
