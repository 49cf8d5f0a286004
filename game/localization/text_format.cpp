/*
 * Scans the pattern once, left to right, copying plain characters and swapping placeholders for
 * inputs. Inserted text is not scanned again, so braces inside an input stay literal.
 */
#include "game/localization/text_format.h"

#include <cctype>

#include "engine/core/log.h"

namespace game {

std::string FormatPattern(std::string_view p, const std::vector<std::string>& inputs) {
    std::string out;
    out.reserve(p.size());
    size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        // Doubled braces are tested first, or "{{0}}" would be read as a placeholder instead of
        // giving "{0}".
        if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const size_t close = p.find('}', i);
        size_t j = i + 1;
        size_t index = 0;
        bool digits = false;
        // The cap keeps a long run of digits from overflowing; the digits left over then make the
        // placeholder malformed.
        while (j < p.size() && std::isdigit(static_cast<unsigned char>(p[j])) && index < 100000) {
            index = index * 10 + static_cast<size_t>(p[j] - '0');
            digits = true;
            ++j;
        }
        // Testing `close` first keeps p[j] in range. In "{0,5}" the digits end at the comma, so
        // input 0 is used and ",5" dropped.
        const bool wellFormed =
            close != std::string_view::npos && digits && (j == close || p[j] == ',' || p[j] == ':');
        if (!wellFormed || index >= inputs.size()) {
            engine::Log::Error("Format pattern \"" + std::string(p) + "\": " +
                               (wellFormed ? "no input for placeholder {" + std::to_string(index) + "}"
                                           : std::string("malformed placeholder")));
            // Without a closing brace the rest of the pattern is copied and the loop ends.
            const size_t stop = close == std::string_view::npos ? p.size() : close + 1;
            out.append(p.substr(i, stop - i));
            i = stop;
            continue;
        }
        out += inputs[index];
        i = close + 1;
    }
    return out;
}

}  // namespace game
