/*
 * Copies stored pairs either into the shared word store or into one event's own data.
 */
#include "game/analytics/parameters.h"

#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void Parameters::SetParameters() const {
    for (const Pair& p : pairs) AnalyticsDictionaryExtensions::SetAnalyticsWord(p.Key, p.Value);
}

// Earlier words are not restored; each key gets an empty text.
void Parameters::UnsetParameters() const {
    for (const Pair& p : pairs) AnalyticsDictionaryExtensions::SetAnalyticsWord(p.Key, "");
}

EventData& Parameters::AddParams(EventData& data) const {
    // `emplace` keeps an existing entry: "stage" = "5" stays when the pair says "3".
    for (const Pair& p : pairs) data.emplace(p.Key, p.Value);
    return data;
}

}  // namespace game
