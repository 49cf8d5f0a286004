#pragma once
// A stored parameter set of the event senders: pairs written into the word store before a send.
//   auto p = std::make_shared<Parameters>(Parameters{{{"stage", "3"}}});
#include <string>
#include <vector>

#include "game/analytics/event_data.h"

namespace game {

struct Pair {
    std::string Key;
    std::string Value;
};

struct Parameters {
    std::vector<Pair> pairs;

    void SetParameters() const;
    void UnsetParameters() const;
    // Adds the pairs whose key `data` does not hold yet.
    EventData& AddParams(EventData& data) const;
};

}  // namespace game
