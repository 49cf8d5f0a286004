#pragma once
// Upper/lower case of UTF-8 text for every script the game shows (Latin, Cyrillic, Greek,
// Vietnamese...). Rich-text tags (<b>, <color=...>) are left as written.
#include <string>
#include <string_view>

namespace game {

std::string ToUpperText(std::string_view utf8);
std::string ToLowerText(std::string_view utf8);
// Lower case with an upper-case first character; an empty text stays empty.
std::string FirstToUpperText(std::string_view utf8);

}  // namespace game
