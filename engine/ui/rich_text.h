#pragma once
// The rich-text subset of UI and world text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>
// (also quoted values) and <b>, each closed by </color> or </b>; tags nest. Anything else,
// including an unknown or malformed tag and an unmatched closing tag, is shown as written.
// An unclosed tag lasts to the end of the string.
//   auto runs = ParseRichText("<color=red>Hot</color> <b>now</b>", {1, 1, 1, 1});
//   // {"Hot", red, hasColor}, {" ", white}, {"now", white, bold}
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    glm::vec4 color{1};  // the tag's colour, or the base colour when hasColor is false
    bool bold = false;
    bool hasColor = false;  // set by a <color> tag: the renderer keeps its RGB and alpha
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of one style; neighbouring runs of equal style are merged and
// empty runs dropped. `baseBold` is the widget's own bold flag.
std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold = false);
// One run holding the whole string, for widgets with rich text turned off.
std::vector<TextRun> PlainTextRuns(std::string_view text, glm::vec4 baseColor, bool baseBold = false);
// Both into `runs`, replacing what it held and reusing its elements' storage.
void ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold, std::vector<TextRun>& runs);
void PlainTextRuns(std::string_view text, glm::vec4 baseColor, bool baseBold, std::vector<TextRun>& runs);
// The string without its recognised tags (what ParseRichText shows, concatenated).
std::string StripRichText(std::string_view text);

// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, cyan,
// magenta, grey/gray, orange, purple, brown, teal, lime, navy, olive, maroon, silver, aqua,
// fuchsia, lightblue, darkblue), case-insensitive. Empty when not a colour.
std::optional<glm::vec4> ParseColorValue(std::string_view value);

}  // namespace engine
