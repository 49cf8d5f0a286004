#include "game/analytics/analytics_place_word.h"

#include "engine/core/main_thread.h"
#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void AnalyticsPlaceWord::OnEnable() {
    ++*shown_;  // a give-back still pending from an earlier hiding is void now
    beneath_ = AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey);
    AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, value);
}

// Given back after the current click is over: a button that hides its own screen still sends
// its event from that screen.
void AnalyticsPlaceWord::OnDisable() {
    engine::MainThread::Post([shown = shown_, when = *shown_, mine = value, beneath = beneath_] {
        if (*shown == when && AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey) == mine)
            AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, beneath);
    });
}

}  // namespace game
