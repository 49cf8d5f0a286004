#pragma once
// Text through SDL_ttf: fonts chosen per script, glyphs cached in a FontAtlas, rich-text runs
// laid out in a rectangle (wrapping, alignment, right-to-left runs). No GL here: the renderer
// draws the quads with the atlas pages.
//   TextSystem text;
//   TextLayout out;
//   text.Layout({.runs = item.runs, .fontSize = 24, .rect = item.rect,
//                .alignment = TextAnchor::MiddleCenter, .color = item.color}, out);
//   for (const GlyphQuad& q : out.quads) ...draw q with text.atlas().page(q.page)...
// Latin, Greek, Cyrillic and Vietnamese use DejaVu Sans, Arabic DejaVu Sans shaped right to left,
// Chinese, Japanese and Korean WenQuanYi Micro Hei. A paragraph whose first strong letter is
// Arabic reads right to left; runs of the other direction inside it keep their own order.
// A missing font is reported once and its text falls back to the other font (or is not drawn).
#include <SDL_ttf.h>

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_atlas.h"
#include "engine/backend/sdl/text_script.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_types.h"

namespace engine {

struct TextBlockDesc {
    std::span<const TextRun> runs;
    float fontSize = 14;  // pixels
    UiRect rect;          // screen pixels, y up: wrapping width and alignment box
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    std::string_view font;  // family; empty or unknown: the default sans
    // Colours as UiDrawItem::RunColor: runs without a <color> tag take `color`, tagged runs keep
    // their own with alpha times textAlpha.
    glm::vec4 color{1};
    float textAlpha = 1;
    bool pixelSnap = true;  // whole-pixel glyph positions (screen text)
};

// One glyph (or one shaped word) to draw; positions in the rect's space, uvs 0..1 on the page
// with v = 0 at the page's first row.
struct GlyphQuad {
    glm::vec2 min{0}, max{0};
    glm::vec2 uvMin{0}, uvMax{0};
    int page = 0;
    glm::vec4 color{1};
};

// Consecutive quads of one script and direction, in visual order.
struct GlyphRun {
    TextScript script = TextScript::Latin;
    bool rightToLeft = false;
    bool bold = false;
    int line = 0;
    int firstQuad = 0, quadCount = 0;
    float xMin = 0, xMax = 0;  // horizontal extent on its line
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<GlyphRun> runs;
    glm::vec2 size{0};  // width of the longest line, height of all lines
    int lineCount = 0;
    bool rightToLeft = false;  // paragraph direction of the first paragraph
    void Clear();
};

class TextSystem {
public:
    TextSystem();
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    // Starts SDL_ttf. False (with the reason) when it cannot; Layout then yields nothing.
    bool Init(std::string* error = nullptr);
    bool ready() const { return ready_; }

    void Layout(const TextBlockDesc& desc, TextLayout& out);
    // Width and height the text needs at a size without wrapping.
    glm::vec2 Measure(std::span<const TextRun> runs, float fontSize);

    FontAtlas& atlas() { return atlas_; }
    // Bumped whenever the atlas was cleared: quads made before it are stale.
    uint32_t atlasGeneration() const { return atlas_.generation(); }

    // Where the font files are looked for first (e.g. assets/fonts); the system folders follow.
    void SetFontDirectory(std::string dir) { fontDir_ = std::move(dir); }

private:
    enum class Face { Sans, SansBold, Cjk, Mono, Count };
    struct Glyph {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;
        float offX = 0, offTop = 0;  // crop offset from the pen on the baseline (y up)
        float advance = 0;
    };
    struct FontKey {
        Face face;
        int size;
        bool rtl;
        bool synthBold;
        bool operator==(const FontKey&) const = default;
    };
    struct Font {
        FontKey key;
        TTF_Font* ttf = nullptr;
        int ascent = 0, lineSkip = 0;
        int index = 0;  // in fonts_, part of glyph cache keys
    };
    struct Token;
    struct Line;

    Font* GetFont(TextScript script, bool bold, int size, std::string_view family);
    Font* OpenFont(const FontKey& key);
    bool LoadFace(Face face);
    const Glyph* GetGlyph(Font& font, int fontIndex, char32_t c);
    const Glyph* GetShaped(Font& font, int fontIndex, const std::string& utf8);
    std::optional<Glyph> Rasterize(SDL_Surface* surface, int xStart, int ascent, float advance);
    void ResetCaches();

    void Tokenize(const TextBlockDesc& desc, std::vector<Token>& tokens);
    Token FreshToken();
    void MeasureToken(Token& t, const TextRun& run, int size, std::string_view family);
    void BreakLines(std::vector<Token>& tokens, float maxWidth, std::vector<Line>& lines);
    void EmitLine(const TextBlockDesc& desc, std::vector<Token>& tokens, const Line& line, float baseline,
                  float x0, int lineIndex, TextLayout& out);

    bool ready_ = false;
    bool atlasFull_ = false;
    bool ownsTtf_ = false;
    std::string fontDir_;
    struct FaceData {
        std::vector<uint8_t> bytes;
        bool tried = false;
        bool ok = false;
    };
    FaceData faces_[static_cast<int>(Face::Count)];
    std::vector<std::unique_ptr<Font>> fonts_;
    FontAtlas atlas_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<std::string, Glyph> shaped_;
    std::vector<Token> tokens_;  // reused
    // Buffers of the last layout's token texts, handed to the next one's tokens.
    std::vector<std::u32string> spareTexts_;
    std::u32string decoded_;
    std::vector<uint8_t> coverage_;
    // Scratch of Layout and EmitLine, kept so laying out allocates only what the text adds.
    std::vector<Line> lines_;
    std::vector<float> heights_;
    std::vector<size_t> order_;
    std::vector<int> levels_;
};

}  // namespace engine
