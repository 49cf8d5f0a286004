#pragma once
// UTF-8 checks for text that comes back from the preference store.
#include <string>
#include <string_view>

namespace game {

class Utf8Text {
public:
    // Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
    // past U+10FFFF.
    static bool IsValid(std::string_view s);
    // Each ill-formed sequence becomes U+FFFD; valid text is returned unchanged.
    static std::string Sanitize(std::string_view s);

private:
    // Length of the well-formed sequence starting at s[i], or 0.
    static size_t SequenceLength(std::string_view s, size_t i);
};

}  // namespace game
