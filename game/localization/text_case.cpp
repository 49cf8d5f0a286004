/*
 * Changes letter case in UTF-8 text one code point at a time. Convert drives the work: it copies a
 * recognized tag whole, otherwise decodes a code point, maps its case and encodes it again. Bytes
 * that do not decode are copied unchanged, so damaged text loses nothing. The three public
 * functions differ only in the flags they pass.
 */
#include "game/localization/text_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace game {
namespace {
// The static is set on the first call and reused after that. It stays null when neither locale
// name can be opened, which sends MapCase to its own ranges.
locale_t Utf8Locale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

// Decodes one code point at s[i], advancing i; invalid bytes come back as themselves.
uint32_t Decode(std::string_view s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 means a stray continuation byte or an
    // impossible lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFFFFFFu;  // marks a raw byte
    }
    // The mask drops the length bits. For D0 9F, len is 2, D0 & 1F gives 10, and adding the six
    // low bits of 9F gives 41F.
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is examined afresh as
            // a possible start.
            ++i;
            return 0xFFFFFFFFu;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += len;
    return cp;
}

void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

uint32_t MapCase(uint32_t cp, bool upper) {
    if (locale_t l = Utf8Locale())
        return static_cast<uint32_t>(upper ? towupper_l(static_cast<wint_t>(cp), l)
                                           : towlower_l(static_cast<wint_t>(cp), l));
    // No UTF-8 locale: ASCII and Cyrillic by hand.
    if (upper) {
        if (cp >= 'a' && cp <= 'z') return cp - 32;
        if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
        // This block lies 80 below its capitals, not 32: 0x451 becomes 0x401.
        if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
    } else {
        if (cp >= 'A' && cp <= 'Z') return cp + 32;
        if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
        if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
    }
    return cp;
}

// Sets `end` just past '>' only when it returns true; callers must not read it otherwise. An
// unknown tag such as "<i>" counts as ordinary text and has its case changed.
bool IsTagAt(std::string_view s, size_t i, size_t& end) {
    if (s[i] != '<') return false;
    const size_t close = s.find('>', i);
    if (close == std::string_view::npos) return false;
    const std::string_view body = s.substr(i + 1, close - i - 1);
    const bool known = body == "b" || body == "/b" || body == "/color" || body.rfind("color=", 0) == 0;
    if (known) end = close + 1;
    return known;
}

// Maps case outside tags; firstOnly upper-cases the first letter of the visible text.
std::string Convert(std::string_view s, bool upper, bool firstToUpper) {
    std::string out;
    out.reserve(s.size());
    bool first = true;
    size_t i = 0;
    while (i < s.size()) {
        size_t end;
        if (IsTagAt(s, i, end)) {
            out.append(s.substr(i, end - i));
            i = end;
            continue;
        }
        const size_t start = i;
        const uint32_t cp = Decode(s, i);
        if (cp == 0xFFFFFFFFu) {
            out.append(s.substr(start, i - start));
            continue;
        }
        const bool up = firstToUpper ? first : upper;
        Encode(MapCase(cp, up), out);
        // Spent by the first decoded character, even a digit; tags and raw bytes before it do not
        // count.
        first = false;
    }
    return out;
}
}  // namespace

std::string ToUpperText(std::string_view utf8) { return Convert(utf8, true, false); }
std::string ToLowerText(std::string_view utf8) { return Convert(utf8, false, false); }
std::string FirstToUpperText(std::string_view utf8) { return Convert(utf8, false, true); }

}  // namespace game
