/*
 * Validates and repairs UTF-8 by walking a string one sequence at a time. SequenceLength judges
 * the bytes at an index; IsValid stops at its first 0, while Sanitize replaces the byte there and
 * goes on.
 */
#include "game/persistence/utf8_text.h"

namespace game {

// Needs i < s.size(), since the lead byte is read unchecked; both callers' loops ensure it.
size_t Utf8Text::SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t len;
    // Example: ED A0 80 would encode the surrogate U+D800; ED lowers hi to 9F, so A0 fails and the
    // result is 0.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0)
            lo = 0xA0;  // overlong
        else if (b0 == 0xED)
            hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0)
            lo = 0x90;  // overlong
        else if (b0 == 0xF4)
            hi = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // Catches a sequence cut off by the end of the text before its later bytes are read.
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

bool Utf8Text::IsValid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8Text::Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = SequenceLength(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Steps one byte only, so E2 82 41 yields two replacement characters and keeps the
            // final "A".
            ++i;
        }
    }
    return out;
}

}  // namespace game
