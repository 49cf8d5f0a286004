#include "game/analytics/analytics_place_word.h"

#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void AnalyticsPlaceWord::OnEnable() {
    beneath_ = AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey);
    AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, value);
}

void AnalyticsPlaceWord::OnDisable() {
    if (AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey) == value)
        AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, beneath_);
}

}  // namespace game
