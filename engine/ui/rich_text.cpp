/*
 * Turns tagged text into styled runs in a single scan. ParseRichText looks at each '<' through
 * ReadTag, keeps the open colours on a stack and the open bold tags as a count, and hands the
 * plain text between tags to a RunWriter, which merges equal neighbours and reuses the caller's
 * strings. Colour values go through ParseColorValue, which also serves callers directly. The
 * overloads that return a vector wrap the ones that fill an existing one.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr std::array<NamedColor, 23> kNames{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values other than EOF, which
    // a plain char holding a UTF-8 byte can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose };
struct Tag {
    TagKind kind = TagKind::None;
    size_t length = 0;
    glm::vec4 color{1};
};

// A recognised tag at the start of s, or kind None.
Tag ReadTag(std::string_view s) {
    Tag tag;
    if (s.empty() || s[0] != '<') return tag;
    // The first '>' ends the tag, whatever lies between. In "<<b>" the body read at the first '<'
    // is "<b", which matches nothing; the caller then moves on one character and finds the real
    // "<b>".
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return tag;
    const std::string_view body = s.substr(1, close - 1);
    // Set before the body is recognised, so length means something only when kind is not None.
    tag.length = close + 1;
    if (EqualsNoCase(body, "b")) {
        tag.kind = TagKind::BoldOpen;
    } else if (EqualsNoCase(body, "/b")) {
        tag.kind = TagKind::BoldClose;
    } else if (EqualsNoCase(body, "/color")) {
        tag.kind = TagKind::ColorClose;
    } else if (StartsWithNoCase(body, "color=")) {
        std::string_view value = body.substr(6);
        // The size check keeps a lone quote from matching itself as both front and back, which
        // would make size() - 2 wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (auto c = ParseColorValue(value)) {
            tag.kind = TagKind::ColorOpen;
            tag.color = *c;
        }
    }
    return tag;
}

// Writes runs over the elements of `runs` from the first on, reusing their strings, so a label
// parsed again each frame (a counter) allocates nothing once its runs have grown to size.
struct RunWriter {
    std::vector<TextRun>& runs;
    size_t used = 0;

    void Append(std::string_view text, glm::vec4 color, bool hasColor, bool bold) {
        if (text.empty()) return;
        // Only runs written in this pass may be merged into. Elements from used onward still hold
        // the previous parse until they are overwritten here or cut off by Finish.
        if (used > 0) {
            TextRun& last = runs[used - 1];
            // hasColor is compared as well as the colour, so text tagged with a colour equal to
            // the base colour stays a separate run.
            if (last.bold == bold && last.hasColor == hasColor && last.color == color) {
                last.text.append(text);
                return;
            }
        }
        if (used < runs.size()) {
            TextRun& r = runs[used];
            r.text.assign(text);
            r.color = color;
            r.bold = bold;
            r.hasColor = hasColor;
        } else {
            runs.push_back({std::string(text), color, bold, hasColor});
        }
        ++used;
    }
    // Must follow the last Append: it drops leftover runs when the new text produced fewer than
    // the old.
    void Finish() { runs.resize(used); }
};

}  // namespace

std::optional<glm::vec4> ParseColorValue(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is replaced only by an eight-digit value. "#FF8000" gives 1,
        // 128/255 (about 0.5), 0 and alpha 1.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            const int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    }
    // An empty value also ends up here, matches no name and returns nullopt.
    for (const auto& n : kNames) {
        if (EqualsNoCase(value, n.name)) {
            return glm::vec4(static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                             static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                             static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold) {
    std::vector<TextRun> runs;
    ParseRichText(text, baseColor, baseBold, runs);
    return runs;
}

void ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold, std::vector<TextRun>& runs) {
    RunWriter out{runs};
    // Kept per thread so its capacity carries over between calls. It has to be cleared first,
    // since an unclosed colour tag in the previous string leaves its entry behind.
    thread_local std::vector<glm::vec4> colors;  // open <color> tags, innermost last
    colors.clear();
    int boldDepth = 0;
    size_t plainStart = 0;
    // Emits the text from plainStart up to end in the style now in force. It must run before a tag
    // changes the stack or the bold count, or the text ahead of the tag would take the new style.
    auto flush = [&](size_t end) {
        const bool hasColor = !colors.empty();
        out.Append(text.substr(plainStart, end - plainStart), hasColor ? colors.back() : baseColor, hasColor,
                   baseBold || boldDepth > 0);
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const Tag tag = ReadTag(text.substr(i));
        // A closing tag with nothing open is shown as written.
        const bool applies = tag.kind == TagKind::ColorOpen || tag.kind == TagKind::BoldOpen ||
                             (tag.kind == TagKind::ColorClose && !colors.empty()) ||
                             (tag.kind == TagKind::BoldClose && boldDepth > 0);
        if (!applies) {
            // Steps past the '<' alone, so the rejected tag stays in the pending plain text and a
            // valid tag inside it can still be found.
            ++i;
            continue;
        }
        flush(i);
        switch (tag.kind) {
            case TagKind::ColorOpen: colors.push_back(tag.color); break;
            case TagKind::ColorClose: colors.pop_back(); break;
            case TagKind::BoldOpen: ++boldDepth; break;
            case TagKind::BoldClose: --boldDepth; break;
            case TagKind::None: break;
        }
        i += tag.length;
        // For "a<b>c</b>", the first tag flushes "a" and moves plainStart to 4, the second flushes
        // a bold "c", and the final flush at 9 is empty and gets dropped.
        plainStart = i;
    }
    flush(text.size());
    out.Finish();
}

std::vector<TextRun> PlainTextRuns(std::string_view text, glm::vec4 baseColor, bool baseBold) {
    std::vector<TextRun> runs;
    PlainTextRuns(text, baseColor, baseBold, runs);
    return runs;
}

void PlainTextRuns(std::string_view text, glm::vec4 baseColor, bool baseBold, std::vector<TextRun>& runs) {
    RunWriter out{runs};
    out.Append(text, baseColor, false, baseBold);
    out.Finish();
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base colour is arbitrary here, as only the text of the runs is kept.
    for (const TextRun& r : ParseRichText(text, glm::vec4(1))) out += r.text;
    return out;
}

}  // namespace engine
