#pragma once
// The text parameters of one analytics event, enumerated in key order.
#include <map>
#include <string>

namespace game {

using EventData = std::map<std::string, std::string>;

}  // namespace game
