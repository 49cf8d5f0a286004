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
    // One SDL_ttf font per face variant, set to the size of the Font that uses it: every open
    // font costs FreeType and the shaper a copy of the face's tables.
    struct SharedFont {
        Face face;
        bool rtl;
        bool synthBold;
        TTF_Font* ttf = nullptr;  // null when the face cannot be opened
        int size = 0;             // the size it is set to now
    };
    struct Font {
        FontKey key;
        SharedFont* shared = nullptr;  // null when unusable
        int ascent = 0, lineSkip = 0;
        int spaceAdvance = -1;  // once measured
        int index = 0;          // in fonts_, part of glyph cache keys
    };
    struct Token;
    struct Line;

    Font* GetFont(TextScript script, bool bold, int size, std::string_view family);
    Font* OpenFont(const FontKey& key);
    SharedFont* OpenShared(const FontKey& key);
    // The font's SDL_ttf font, set to its size.
    TTF_Font* Sized(Font& font);
    bool LoadFace(Face face);
    // Metrics of text laid out before come from the glyph and kerning caches, so laying it out
    // again calls no SDL_ttf: a call may set the shared font's size, which flushes SDL_ttf's cache.
    int Advance(Font& font, char32_t c);
    int Kerning(Font& font, char32_t prev, char32_t c);
    int ShapedWidth(Font& font, const std::string& utf8);
    // Key of shaped_ in a reused buffer.
    const std::string& ShapedKey(const Font& font, const std::string& utf8);
    const Glyph* GetGlyph(Font& font, char32_t c);
    static uint64_t GlyphKey(const Font& font, char32_t c) {
        return (static_cast<uint64_t>(font.index) << 32) | c;
    }
    const Glyph* GetShaped(Font& font, const std::string& utf8);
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
    std::vector<std::unique_ptr<SharedFont>> shared_;
    std::vector<std::unique_ptr<Font>> fonts_;
    FontAtlas atlas_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<std::string, Glyph> shaped_;
    // Kerning of pairs met before, by font: open addressing, so a new pair costs no allocation.
    struct KerningCache {
        static constexpr size_t kMaxUsed = 4096;
        std::vector<std::pair<uint64_t, int>> slots;  // key 0: free; size a power of two
        size_t used = 0;
        static size_t Hash(uint64_t k) { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 20); }
        const int* Find(uint64_t key) const;
        void Insert(uint64_t key, int value);
        void Clear();
    };
    KerningCache kernings_;
    std::string shapedKey_;      // scratch of ShapedKey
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
