/*
 * Sorts code points into scripts by fixed ranges and converts text between UTF-8 and UTF-32. The
 * functions keep no state. TextSystem decodes each run, asks for the script, break and combining
 * properties of its characters to cut tokens, and encodes shaped tokens back to UTF-8 for SDL_ttf.
 */
#include "engine/backend/sdl/text_script.h"

namespace engine {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsArabic(char32_t c) {
    return In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
           In(c, 0xFE70, 0xFEFF);
}

bool IsCjk(char32_t c) {
    return In(c, 0x1100, 0x11FF) ||  // Hangul Jamo
           In(c, 0x2E80, 0x2FDF) ||  // radicals
           In(c, 0x3000, 0x303F) ||  // CJK punctuation
           In(c, 0x3040, 0x30FF) ||  // Hiragana, Katakana
           In(c, 0x3100, 0x31FF) ||  // Bopomofo, Hangul compatibility Jamo, Katakana ext
           In(c, 0x3200, 0x4DBF) ||  // enclosed, compatibility, ext A
           In(c, 0x4E00, 0x9FFF) ||  // unified ideographs
           In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF) ||  // Hangul
           In(c, 0xF900, 0xFAFF) ||                           // compatibility ideographs
           In(c, 0xFE30, 0xFE4F) ||                           // compatibility forms
           In(c, 0xFF00, 0xFFEF) ||                           // full and half width forms
           In(c, 0x20000, 0x2FFFF);
}

}  // namespace

// The order of tests matters: Arabic and CJK blocks are claimed whole before the neutral rules, so
// the ideographic full stop U+3002 is Cjk while an ASCII '.' is neutral.
std::optional<TextScript> ScriptClassifier::Of(char32_t c) {
    if (IsArabic(c)) {
        // Arabic-Indic digits and punctuation still belong with Arabic text.
        return TextScript::Arabic;
    }
    if (IsCjk(c)) return TextScript::Cjk;
    // In ASCII only letters demand a script: 'a' gives Latin, '7' and '(' give nullopt.
    if (c < 0x80) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return letter ? std::optional(TextScript::Latin) : std::nullopt;
    }
    if (IsCombiningMark(c) || In(c, 0x2000, 0x206F)) return std::nullopt;  // marks, general punctuation
    // U+00D7 and U+00F7 are the multiplication and division signs, which sit among the accented
    // letters.
    if (c == 0xA0 || In(c, 0xA1, 0xBF) || c == 0xD7 || c == 0xF7) return std::nullopt;
    // Whatever no range claimed still gets a font this way instead of being dropped.
    return TextScript::Latin;
}

bool ScriptClassifier::BreaksAnywhere(char32_t c) {
    // Hangul is written with spaces between words; ideographs and kana are not.
    if (In(c, 0xAC00, 0xD7FF) || In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F)) return false;
    if (In(c, 0xFF01, 0xFF5E)) return false;  // full-width ASCII forms stay with their neighbours
    // CJK punctuation answers true as well, so Tokenize tests for closing marks before it asks
    // here.
    return IsCjk(c);
}

bool ScriptClassifier::IsCombiningMark(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
           In(c, 0xFE20, 0xFE2F);
}

std::u32string ScriptClassifier::DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void ScriptClassifier::DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so this is an upper bound and the loop never
    // reallocates.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A stray continuation
        // byte or 0xF8 and above gives 0, which is malformed.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        for (int k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (cb >> 6) == 2;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok) {
            // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes to 0
            // in two bytes, below 0x80, and is refused.
            static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding picks up again at the next good character: E2
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
}

// The values are not checked here; text that came from DecodeUtf8 already holds only valid code
// points.
std::string ScriptClassifier::EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
