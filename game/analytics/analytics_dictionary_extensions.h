#pragma once
// The analytics word store: named texts set when something happens and attached to later events
// by key. Lives for the process, never saved; every run starts with "place" = "Start".
//   AnalyticsDictionaryExtensions::SetAnalyticsWord("place", "Menu");
//   EventData d;  AnalyticsDictionaryExtensions::TryAddWords(d, {"place", "stage"});
#include <map>
#include <string>
#include <vector>

#include "game/analytics/event_data.h"

namespace game {

class AnalyticsDictionaryExtensions {
public:
    static void SetAnalyticsWord(const std::string& key, const std::string& value);
    // An absent key is stored as "" first.
    static std::string GetAnalyticsWord(const std::string& key);
    // Adds (key, word) to `data` when the word is set and not blank. `data` must not hold `key`.
    // An entry is taken from `spare` when it has one (its room reused) instead of being made.
    static EventData& TryAddWord(EventData& data, const std::string& key,
                                 std::vector<EventData::node_type>* spare = nullptr);
    static EventData& TryAddWords(EventData& data, const std::vector<std::string>& keys,
                                  std::vector<EventData::node_type>* spare = nullptr);

    static const std::map<std::string, std::string>& analyticsKeys() { return keys_; }
    static void ResetStatics() { keys_ = {{"place", "Start"}}; }

private:
    static inline std::map<std::string, std::string> keys_ = {{"place", "Start"}};
};

}  // namespace game
