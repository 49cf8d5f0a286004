#pragma once
// Which font and direction a character needs. SDL_ttf has no font fallback and no bidi, so text
// is cut into runs of one script before it is shaped:
//   Latin  - DejaVu Sans, left to right (Latin, Greek, Cyrillic, Vietnamese, symbols)
//   Arabic - DejaVu Sans shaped as "Arab", right to left
//   Cjk    - WenQuanYi Micro Hei, left to right (Chinese, Japanese kana, Korean Hangul)
// Spaces, digits and punctuation are neutral: they take the script of the text around them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextScript { Latin, Arabic, Cjk };

class ScriptClassifier {
public:
    // The script a character demands, or nullopt for neutral characters.
    static std::optional<TextScript> Of(char32_t c);
    static bool IsRightToLeft(TextScript s) { return s == TextScript::Arabic; }
    // Breaks between any two of these are allowed (no spaces between words).
    static bool BreaksAnywhere(char32_t c);
    // Combining marks need shaping: the text around them is drawn as one shaped piece.
    static bool IsCombiningMark(char32_t c);
    static bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

    // UTF-8 to code points; each malformed byte becomes U+FFFD, so bad text still shows.
    static std::u32string DecodeUtf8(std::string_view s);
    // The same into `out` (cleared first), keeping its buffer.
    static void DecodeUtf8(std::string_view s, std::u32string& out);
    static std::string EncodeUtf8(std::u32string_view s);
};

}  // namespace engine
