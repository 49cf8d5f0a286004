#pragma once
// The log console's password, kept only as a SHA-256 digest in the game configuration under
// "console_password_sha256" (64 hex digits). The typed text is hashed and the digests compared in
// constant time; the text itself is never logged or stored.
#include <string>
#include <string_view>

namespace game {

class ConsolePassword {
public:
    static constexpr const char* kConfigKey = "console_password_sha256";

    // False when no usable digest is configured.
    static bool Matches(std::string_view typed);
    static bool IsConfigured();
    // Equal-length texts compared without an early exit.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace game
