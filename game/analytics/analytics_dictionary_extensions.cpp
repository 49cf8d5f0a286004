/*
 * Keeps named words in one static map and copies them into event data on request. TryAddWords
 * handles its keys one by one through TryAddWord, which leaves the data unchanged for an absent or
 * blank word.
 */
#include "game/analytics/analytics_dictionary_extensions.h"

#include <algorithm>
#include <cctype>

#include "game/analytics/analytics_statics.h"

namespace game {

void AnalyticsDictionaryExtensions::SetAnalyticsWord(const std::string& key, const std::string& value) {
    AnalyticsStatics::EnsureResetHook();
    keys_[key] = value;
}

std::string AnalyticsDictionaryExtensions::GetAnalyticsWord(const std::string& key) { return keys_[key]; }

EventData& AnalyticsDictionaryExtensions::TryAddWord(EventData& data, const std::string& key,
                                                     std::vector<EventData::node_type>* spare) {
    auto it = keys_.find(key);
    if (it == keys_.end()) return data;
    const std::string& v = it->second;
    // all_of is true for an empty range, so "" counts as blank just like "  ". The unsigned char
    // parameter keeps isspace defined for non-ASCII bytes.
    const bool blank = std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank) return data;
    if (!spare || spare->empty()) {
        data.emplace(key, v);
        return data;
    }
    EventData::node_type node = std::move(spare->back());
    spare->pop_back();
    // The key of an extracted map node is writable, so the node can be refilled without allocating
    // a new one.
    node.key() = key;
    node.mapped() = v;
    data.insert(std::move(node));
    return data;
}

EventData& AnalyticsDictionaryExtensions::TryAddWords(EventData& data, const std::vector<std::string>& keys,
                                                      std::vector<EventData::node_type>* spare) {
    for (const std::string& key : keys) TryAddWord(data, key, spare);
    return data;
}

}  // namespace game
