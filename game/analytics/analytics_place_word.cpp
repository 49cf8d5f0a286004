#include "game/analytics/analytics_place_word.h"

#include "engine/core/main_thread.h"
#include "game/analytics/analytics_dictionary_extensions.h"

namespace game {

void AnalyticsPlaceWord::OnEnable() {
    beneath_ = AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey);
    AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, value);
}

// Given back after the current click is over: a button that hides its own screen still sends
// its event from that screen.
void AnalyticsPlaceWord::OnDisable() {
    engine::MainThread::Post([mine = value, beneath = beneath_] {
        if (AnalyticsDictionaryExtensions::GetAnalyticsWord(kKey) == mine)
            AnalyticsDictionaryExtensions::SetAnalyticsWord(kKey, beneath);
    });
}

}  // namespace game
