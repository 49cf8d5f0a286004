#pragma once
// Numbers read from outside text (flags, scripts): the whole text is the number, in the C
// locale, with no blanks around it and no wrap-around; anything else is no number.
//   ParseNumberText<int>("12") == 12;  ParseNumberText<int>(" 12"), ("12x"), ("99999999999") -> nullopt
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

template <class T> std::optional<T> ParseNumberText(std::string_view s) {
    T v{};
    const char* end = s.data() + s.size();
    const auto [stop, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return v;
}

}  // namespace engine
