/*
 * Decides whether typed text unlocks the console: ConfiguredDigest validates and lower-cases the
 * configured hash, and Matches hashes the text and compares the two, refusing everything when no
 * usable digest exists.
 */
#include "game/diagnostics/console_password.h"

#include <algorithm>
#include <cctype>

#include "engine/core/sha256.h"
#include "game/config/game_config.h"

namespace game {

namespace {
// The configured digest in lower case, or empty when it is not 64 hex digits.
std::string ConfiguredDigest() {
    std::string d = GameConfig::GetString(ConsolePassword::kConfigKey, "");
    if (d.size() != 64 || !std::all_of(d.begin(), d.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return {};
    std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::tolower(c); });
    return d;
}
}  // namespace

bool ConsolePassword::IsConfigured() { return !ConfiguredDigest().empty(); }

bool ConsolePassword::ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered instead of returned at once, so the loop runs as long for an early
    // mismatch as for a late one; 'a' against 'b' leaves 3 in diff.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool ConsolePassword::Matches(std::string_view typed) {
    const std::string expected = ConfiguredDigest();
    if (expected.empty() || typed.empty()) return false;
    return ConstantTimeEquals(engine::Sha256Hex(typed), expected);
}

}  // namespace game
