/*
 * Turns styled runs of text into coloured, textured glyph quads. Layout cuts the runs into tokens,
 * measures them, wraps them into lines and settles each paragraph's direction; EmitLine then puts
 * a line into visual order and rasterizes glyphs into the atlas as they are first drawn. Fonts,
 * glyphs, shaped words and kerning are cached between calls, and the working buffers are members,
 * so one TextSystem can do only one layout at a time. Init has to succeed first, or layouts come
 * out empty. If the atlas fills up midway, the glyph caches are dropped and the layout is run once
 * more.
 */
#include "engine/backend/sdl/text_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace engine {

// A piece of text laid out as a unit: a word (or part of one in another script or style), a
// run of spaces, a single ideograph, or a line break.
struct TextSystem::Token {
    std::u32string text;
    // Index into the block's runs, where the colour and weight are looked up.
    int run = 0;
    TextScript script = TextScript::Latin;
    // False when the token holds only neutral characters. It stays false after Tokenize lends the
    // token a neighbour's script, because EmitLine must still treat it as having no direction of
    // its own.
    bool scriptKnown = false;
    bool space = false;
    bool newline = false;
    bool breakBefore = true;  // a line may end before this token
    bool shaped = false;      // drawn as one shaped picture (Arabic, combining marks)
    bool rtl = false;         // resolved direction
    float width = 0;
};

struct TextSystem::Line {
    size_t first = 0, last = 0;  // token range [first, last)
    // Measured to the last token that is not a space, so trailing spaces do not disturb alignment.
    float width = 0;
    // Makes Layout give the line room for the taller of the Latin and CJK faces.
    bool hasCjk = false;
    bool paragraphRtl = false;
};

namespace {

// Indexed by the value of Face, so the order here must follow that enum.
constexpr const char* kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "wqy-microhei.ttc",
                                      "DejaVuSansMono.ttf"};
constexpr const char* kSystemDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/wqy/",
                                       "/usr/share/fonts/dejavu/", "/usr/share/fonts/wqy-microhei/",
                                       "/usr/share/fonts/TTF/"};

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An empty file, or a failed ftell giving -1, counts as unreadable so that LoadFace moves on
    // to the next place.
    if (n <= 0) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(n));
    bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
}

// Closing punctuation stays on the line of the character before it.
bool IsClosingPunctuation(char32_t c) {
    switch (c) {
        case ',':
        case '.':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
        case ']':
        case '}':
        case 0x3001:
        case 0x3002:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0xFF01:
        case 0xFF09:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF1F:
        // U+30FC is the kana long vowel mark rather than punctuation, but it too belongs with the
        // character before it.
        case 0x30FC: return true;
        default: return false;
    }
}

glm::vec4 RunColorOf(const TextBlockDesc& d, const TextRun& r) {
    // The block colour is used as it stands; textAlpha scales only a run's own colour. A run alpha
    // of 0.5 under a textAlpha of 0.5 is drawn at 0.25.
    if (!r.hasColor) return d.color;
    return {r.color.r, r.color.g, r.color.b, r.color.a * d.textAlpha};
}

}  // namespace

// The vectors keep their storage, so laying out into the same object again seldom allocates.
void TextLayout::Clear() {
    quads.clear();
    runs.clear();
    size = {0, 0};
    lineCount = 0;
    rightToLeft = false;
}

TextSystem::TextSystem() = default;

// The Font entries point into shared_ and go first, then the TTF fonts are closed, and only then
// may SDL_ttf quit. The file bytes those fonts read from are members and outlive this body.
TextSystem::~TextSystem() {
    fonts_.clear();
    for (auto& f : shared_)
        if (f->ttf) TTF_CloseFont(f->ttf);
    shared_.clear();
    if (ownsTtf_) TTF_Quit();
}

bool TextSystem::Init(std::string* error) {
    if (ready_) return true;
    // If SDL_ttf was already running, ownsTtf_ stays false and the destructor does not quit it
    // under its other user.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("text cannot start: ") + TTF_GetError();
            return false;
        }
        ownsTtf_ = true;
    }
    ready_ = true;
    return true;
}

bool TextSystem::LoadFace(Face face) {
    FaceData& fd = faces_[static_cast<int>(face)];
    // Each face is searched for once, found or not, so a missing font costs one round of file
    // reads and one log line rather than one per layout.
    if (fd.tried) return fd.ok;
    fd.tried = true;
    const char* file = kFaceFiles[static_cast<int>(face)];
    std::vector<std::string> candidates;
    if (!fontDir_.empty()) candidates.push_back(fontDir_ + "/" + file);
    for (const char* dir : kSystemDirs) candidates.push_back(std::string(dir) + file);
    for (const std::string& path : candidates)
        if (ReadFile(path, fd.bytes)) return fd.ok = true;
    Log::Error(std::string("font ") + file + " not found (install fonts-dejavu-core and fonts-wqy-microhei)");
    return false;
}

// One TTF_Font serves all sizes of a face, direction and synthetic weight, so the size in the key
// is deliberately not compared. A failed open is stored as well, with no ttf, and is not tried
// again.
TextSystem::SharedFont* TextSystem::OpenShared(const FontKey& key) {
    for (auto& f : shared_)
        if (f->face == key.face && f->rtl == key.rtl && f->synthBold == key.synthBold) return f.get();
    auto font = std::make_unique<SharedFont>(SharedFont{key.face, key.rtl, key.synthBold});
    FaceData& fd = faces_[static_cast<int>(key.face)];
    if (LoadFace(key.face)) {
        // SDL_RWFromConstMem does not copy, so the bytes in faces_ must stay put as long as the
        // font is open. The 1 in the next call hands the stream over to SDL_ttf to close.
        SDL_RWops* rw = SDL_RWFromConstMem(fd.bytes.data(), static_cast<int>(fd.bytes.size()));
        font->ttf = rw ? TTF_OpenFontRW(rw, 1, key.size) : nullptr;
        if (!font->ttf) {
            Log::Error(std::string("font ") + kFaceFiles[static_cast<int>(key.face)] +
                       " cannot be opened: " + TTF_GetError());
        } else {
            font->size = key.size;
            TTF_SetFontHinting(font->ttf, TTF_HINTING_LIGHT);
            TTF_SetFontKerning(font->ttf, 1);
            if (key.synthBold) TTF_SetFontStyle(font->ttf, TTF_STYLE_BOLD);
            // Script and direction are settings of the TTF_Font itself, which is why Arabic needs
            // an instance of its own beside the left-to-right one of the same face.
            if (key.rtl) {
                TTF_SetFontScriptName(font->ttf, "Arab");
                TTF_SetFontDirection(font->ttf, TTF_DIRECTION_RTL);
            }
        }
    }
    shared_.push_back(std::move(font));
    return shared_.back().get();
}

// A Font is one size of a SharedFont, with that size's metrics. Failures are remembered with a
// null shared pointer, so the same key answers null at once next time.
TextSystem::Font* TextSystem::OpenFont(const FontKey& key) {
    for (auto& f : fonts_)
        if (f->key == key) return f->shared ? f.get() : nullptr;
    auto font = std::make_unique<Font>();
    font->key = key;
    // The index is part of the glyph, shaped and kerning keys. Entries of fonts_ must therefore
    // not be removed or reordered while those caches live.
    font->index = static_cast<int>(fonts_.size());
    SharedFont* shared = OpenShared(key);
    if (shared->ttf) {
        if (shared->size == key.size || TTF_SetFontSize(shared->ttf, key.size) == 0) {
            shared->size = key.size;
            font->shared = shared;
            font->ascent = TTF_FontAscent(shared->ttf);
            font->lineSkip = TTF_FontLineSkip(shared->ttf);
        } else {
            // No request has size 0, as sizes are clamped to 4 or more, so the next call to Sized
            // is forced to set a known size again.
            shared->size = 0;
            Log::Error(std::string("font ") + kFaceFiles[static_cast<int>(key.face)] + " has no size " +
                       std::to_string(key.size) + ": " + TTF_GetError());
        }
    }
    fonts_.push_back(std::move(font));
    return fonts_.back()->shared ? fonts_.back().get() : nullptr;
}

// Fonts of 16 and 24 pixels may sit on the same TTF_Font, which is switched here on demand. Calls
// that depend on the size must fetch the pointer through this, and not keep it while another Font
// is used.
TTF_Font* TextSystem::Sized(Font& font) {
    SharedFont& shared = *font.shared;
    // The size was set once when the font was made, so setting it again succeeds.
    if (shared.size != font.key.size) {
        TTF_SetFontSize(shared.ttf, font.key.size);
        shared.size = font.key.size;
    }
    return shared.ttf;
}

int TextSystem::Advance(Font& font, char32_t c) {
    // Glyphs are made only where they are drawn, so the atlas fills in drawing order (where a
    // glyph sits there decides how scaled text samples it).
    if (auto it = glyphs_.find(GlyphKey(font, c)); it != glyphs_.end())
        return static_cast<int>(it->second.advance);
    // spaceAdvance is negative until the first measurement; without it each space would be
    // measured anew, since spaces never enter glyphs_ through drawing.
    if (c == ' ' && font.spaceAdvance >= 0) return font.spaceAdvance;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // A character whose metrics cannot be read takes no room instead of failing the layout.
    if (TTF_GlyphMetrics32(Sized(font), c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    if (c == ' ') font.spaceAdvance = adv;  // spaces are measured, never drawn
    return adv;
}

int TextSystem::Kerning(Font& font, char32_t prev, char32_t c) {
    // Code points fit in 21 bits; prev is never 0, so neither is the key.
    const uint64_t key = (static_cast<uint64_t>(font.index) << 42) | (static_cast<uint64_t>(prev) << 21) | c;
    // Font index, previous and current character each have their own bits in the key, so the pair
    // "AV" in one font cannot be mistaken for "VA" or for the same pair in another font.
    if (const int* k = kernings_.Find(key)) return *k;
    const int k = TTF_GetFontKerningSizeGlyphs32(Sized(font), prev, c);
    kernings_.Insert(key, k);
    return k;
}

// The string is measured as a whole because joined letters change form, so single advances would
// not add up to the drawn width. GetShaped stores the same measurement as its advance, so cached
// and uncached words take equal room.
int TextSystem::ShapedWidth(Font& font, const std::string& utf8) {
    if (auto it = shaped_.find(ShapedKey(font, utf8)); it != shaped_.end())
        return static_cast<int>(it->second.advance);
    int w = 0, h = 0;
    TTF_SizeUTF8(Sized(font), utf8.c_str(), &w, &h);
    return w;
}

// Returns the shared buffer shapedKey_, good only until the next call. The separator keeps font 1
// with text "23" apart from font 12 with text "3".
const std::string& TextSystem::ShapedKey(const Font& font, const std::string& utf8) {
    shapedKey_.clear();
    shapedKey_ += std::to_string(font.index);
    shapedKey_ += '\x1f';
    shapedKey_ += utf8;
    return shapedKey_;
}

// Open addressing with linear probing: the search walks on from the hashed slot to the key or to
// the first empty slot, marked by key 0. It must end because Insert keeps at least half the slots
// empty. The mask works because the table size is a power of two.
const int* TextSystem::KerningCache::Find(uint64_t key) const {
    if (slots.empty()) return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (slots[i].first == key) return &slots[i].second;
        if (slots[i].first == 0) return nullptr;
    }
}

// The key must not be in the table yet: no check is made, and a duplicate would only waste a slot.
// Kerning calls Find first.
void TextSystem::KerningCache::Insert(uint64_t key, int value) {
    if (used >= kMaxUsed) Clear();  // ever-changing text: start afresh, keeping the table
    // Grows before the table is more than half full. The first insert makes 1024 slots; with 512
    // used, (512 + 1) * 2 = 1026 exceeds 1024 and the table doubles to 2048.
    if ((used + 1) * 2 > slots.size()) {
        std::vector<std::pair<uint64_t, int>> old(std::max<size_t>(slots.size() * 2, 1024));
        old.swap(slots);
        used = 0;
        // Slots depend on the mask, so every entry is hashed again. The recursion stays one level
        // deep, as the doubled table has ample room for the old entries.
        for (const auto& [k, v] : old)
            if (k) Insert(k, v);
    }
    const size_t mask = slots.size() - 1;
    size_t i = Hash(key) & mask;
    while (slots[i].first != 0) i = (i + 1) & mask;
    slots[i] = {key, value};
    ++used;
}

void TextSystem::KerningCache::Clear() {
    std::fill(slots.begin(), slots.end(), std::pair<uint64_t, int>{0, 0});
    used = 0;
}

TextSystem::Font* TextSystem::GetFont(TextScript script, bool bold, int size, std::string_view family) {
    if (!ready_) return nullptr;
    FontKey key{Face::Sans, size, false, false};
    if (script == TextScript::Cjk) {
        key.face = Face::Cjk;
        key.synthBold = bold;  // the CJK font has no bold face
    } else {
        bool mono = family == "mono" || family == "DejaVu Sans Mono" || family == "monospace";
        // The monospaced face is used for Latin only. Bold "mono" Latin gets Face::Mono with
        // synthetic bold, while bold Arabic in the same block gets Face::SansBold, set right to
        // left.
        key.face = mono && script == TextScript::Latin ? Face::Mono : bold ? Face::SansBold : Face::Sans;
        key.synthBold = bold && key.face == Face::Mono;
        key.rtl = script == TextScript::Arabic;
    }
    if (Font* f = OpenFont(key)) return f;
    // Fall back between the two families rather than lose the text.
    FontKey other = key;
    other.face = key.face == Face::Cjk ? Face::Sans : Face::Cjk;
    other.synthBold = bold && other.face == Face::Cjk;
    other.rtl = false;
    return OpenFont(other);
}

// Cached glyphs hold positions in the atlas, so they must go when it does, and pointers from
// GetGlyph and GetShaped die with them. Fonts and kerning do not refer to the atlas and stay.
void TextSystem::ResetCaches() {
    glyphs_.clear();
    shaped_.clear();
    atlas_.Reset();
}

// Takes ownership of s and frees it on every path. The result has a picture, or only an advance
// when there is nothing to draw, or is nullopt when the atlas had no room; that last case also
// sets atlasFull_, which makes Layout start again.
std::optional<TextSystem::Glyph> TextSystem::Rasterize(SDL_Surface* s, int xStart, int ascent,
                                                       float advance) {
    Glyph g;
    g.advance = advance;
    if (!s) return g;  // nothing visible: advance only
    SDL_Surface* conv = s;
    // In ARGB8888 the alpha is the top byte of each pixel, so the shifts by 24 below read the
    // coverage. The text is rendered white, so its colour carries nothing.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
        conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) {
        SDL_FreeSurface(s);
        return g;
    }
    SDL_LockSurface(conv);
    // The box of visible pixels starts inside out. A blank surface never changes it, so x1 stays
    // below x0 and no atlas space is spent.
    int x0 = conv->w, x1 = -1, y0 = conv->h, y1 = -1;
    for (int y = 0; y < conv->h; ++y) {
        // Rows are reached by byte offset, as the pitch may be larger than the width times four.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    std::optional<Glyph> result = g;
    if (x1 >= x0) {
        // Only the visible box is stored: ink in columns 3 to 9 makes a picture 7 wide.
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<uint8_t>& cov = coverage_;
        cov.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                                (y0 + y) * conv->pitch);
            for (int x = 0; x < w; ++x)
                cov[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(row[x0 + x] >> 24);
        }
        if (auto slot = atlas_.Add(w, h, cov.data(), w)) {
            g.page = slot->page;
            g.x = slot->x;
            g.y = slot->y;
            g.w = w;
            g.h = h;
            // Puts back what trimming took off, relative to the pen and the baseline. With the pen
            // at column 2 and ink from column 5, offX is 3; with an ascent of 20 and ink from row
            // 6, the top is 14 above the baseline.
            g.offX = static_cast<float>(x0 - xStart);
            g.offTop = static_cast<float>(ascent - y0);
            result = g;
        } else {
            result = std::nullopt;
            atlasFull_ = true;
        }
    }
    SDL_UnlockSurface(conv);
    // When no conversion was needed conv is s itself, which must be freed once only.
    if (conv != s) SDL_FreeSurface(conv);
    SDL_FreeSurface(s);
    return result;
}

// Null means just that the atlas is full. A character that cannot be rendered still yields a glyph
// with an advance and no picture.
const TextSystem::Glyph* TextSystem::GetGlyph(Font& font, char32_t c) {
    const uint64_t key = GlyphKey(font, c);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* ttf = Sized(font);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(ttf, c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    SDL_Surface* s = ScriptClassifier::IsSpace(c)
                         ? nullptr
                         : TTF_RenderGlyph32_Blended(ttf, c, SDL_Color{255, 255, 255, 255});
    // SDL_ttf starts the pen after any negative left bearing.
    std::optional<Glyph> g = Rasterize(s, std::max(0, -minx), font.ascent, static_cast<float>(adv));
    // Nothing is cached in this case, so the pass after ResetCaches rasterizes the character
    // again.
    if (!g) return nullptr;
    return &glyphs_.emplace(key, *g).first->second;
}

// The whole string becomes one picture, letting SDL_ttf join letters and place marks. The pen is
// therefore at column 0, with no bearing to allow for.
const TextSystem::Glyph* TextSystem::GetShaped(Font& font, const std::string& utf8) {
    if (auto it = shaped_.find(ShapedKey(font, utf8)); it != shaped_.end()) return &it->second;
    TTF_Font* ttf = Sized(font);
    int w = 0, h = 0;
    TTF_SizeUTF8(ttf, utf8.c_str(), &w, &h);
    SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    std::optional<Glyph> g = Rasterize(s, 0, font.ascent, static_cast<float>(w));
    if (!g) return nullptr;
    return &shaped_.emplace(ShapedKey(font, utf8), *g).first->second;
}

// Gives a default token whose text may bring along a recycled buffer; strings are empty by the
// time they enter spareTexts_.
TextSystem::Token TextSystem::FreshToken() {
    Token t;
    if (!spareTexts_.empty()) {
        t.text = std::move(spareTexts_.back());
        spareTexts_.pop_back();
    }
    return t;
}

// Works in two stages: cut the characters into tokens, then lend scripts to the neutral ones. "Hi,
// " followed by two ideographs gives four tokens: "Hi,", the space, and one for each ideograph, so
// a line can end between them.
void TextSystem::Tokenize(const TextBlockDesc& desc, std::vector<Token>& tokens) {
    // Text laid out again (a counter, a timer) reuses the buffers of the tokens before it.
    for (Token& t : tokens) {
        // A short string lives inside the object and has no heap buffer worth saving.
        if (t.text.capacity() <= std::u32string().capacity()) continue;
        t.text.clear();
        spareTexts_.push_back(std::move(t.text));
    }
    tokens.clear();
    bool glueNext = false;  // the next token continues the word before it
    bool pending = false;
    Token cur = FreshToken();
    auto flush = [&] {
        // A token not pending is still as FreshToken made it.
        if (pending) {
            tokens.push_back(std::move(cur));
            cur = FreshToken();
        }
        pending = false;
    };
    for (size_t r = 0; r < desc.runs.size(); ++r) {
        ScriptClassifier::DecodeUtf8(desc.runs[r].text, decoded_);
        for (char32_t c : decoded_) {
            // Dropped so that "\r\n" counts as one line break.
            if (c == '\r') continue;
            if (c == '\n') {
                flush();
                Token nl;
                nl.newline = true;
                nl.run = static_cast<int>(r);
                tokens.push_back(std::move(nl));
                glueNext = false;
                continue;
            }
            if (ScriptClassifier::IsSpace(c)) {
                // Spaces in a row share a token only within one run, because another run may be
                // bold and have a different space width.
                if (!(pending && cur.space && cur.run == static_cast<int>(r))) {
                    flush();
                    cur.space = true;
                    cur.run = static_cast<int>(r);
                    pending = true;
                }
                cur.text.push_back(c == '\t' ? U' ' : c);
                glueNext = false;
                continue;
            }
            // Nothing is pending right after an ideograph, so a closing mark is added to that
            // finished token and wrapping cannot part them. The run must match, as a token has one
            // style.
            if (IsClosingPunctuation(c) && !pending && !tokens.empty() && !tokens.back().space &&
                !tokens.back().newline && tokens.back().run == static_cast<int>(r)) {
                tokens.back().text.push_back(c);
                continue;
            }
            std::optional<TextScript> script = ScriptClassifier::Of(c);
            if (ScriptClassifier::BreaksAnywhere(c)) {
                flush();
                Token t;
                t.text.push_back(c);
                t.run = static_cast<int>(r);
                t.script = TextScript::Cjk;
                t.scriptKnown = true;
                tokens.push_back(std::move(t));
                glueNext = false;
                continue;
            }
            // A new style or script inside a word starts a token glued to the one before.
            bool splits = pending && (cur.space || cur.run != static_cast<int>(r) ||
                                      (script && cur.scriptKnown && *script != cur.script));
            if (splits) {
                // A split inside a word forbids a line break there: "abc" with a bold 'c' becomes
                // "ab" and a glued "c". After a space the break stays allowed.
                glueNext = !cur.space;
                flush();
            }
            if (!pending) {
                cur.run = static_cast<int>(r);
                cur.breakBefore = !glueNext;
                pending = true;
            }
            // Neutral characters at the start of a token wait for the first letter: '3' in "3D"
            // joins a token that turns Latin at the 'D'. A token of digits alone stays unknown.
            if (script && !cur.scriptKnown) {
                cur.script = *script;
                cur.scriptKnown = true;
            }
            if (ScriptClassifier::IsCombiningMark(c)) cur.shaped = true;
            cur.text.push_back(c);
            glueNext = true;
        }
    }
    flush();
    if (cur.text.capacity() > std::u32string().capacity()) spareTexts_.push_back(std::move(cur.text));

    // Neutral tokens take the script before them, else the first one after, else Latin.
    std::optional<TextScript> first;
    for (const Token& t : tokens)
        if (t.scriptKnown) {
            first = t.script;
            break;
        }
    // Starting from the first known script covers leading neutrals: in "12 abc" both the number
    // and the space become Latin.
    std::optional<TextScript> last = first;
    for (Token& t : tokens) {
        if (t.scriptKnown)
            last = t.script;
        else if (last)
            t.script = *last;
    }
    for (Token& t : tokens) {
        // Digits and signs next to Arabic stay left to right in the Latin face: shaping them
        // right to left would reverse them.
        if (t.script == TextScript::Arabic && !t.scriptKnown) t.script = TextScript::Latin;
        // After the line above, Arabic is left only on tokens holding a character that demands it,
        // and those need shaping to join their letters.
        if (t.script == TextScript::Arabic && !t.space) t.shaped = true;
        t.rtl = t.script == TextScript::Arabic;
    }
}

// Must add up widths just as EmitLine moves its pen, or lines would be aligned and wrapped by a
// width that is not drawn. Without a font the width is 0, and EmitLine skips the token too.
void TextSystem::MeasureToken(Token& t, const TextRun& run, int size, std::string_view family) {
    t.width = 0;
    if (t.newline) return;
    Font* font = GetFont(t.script, run.bold, size, family);
    if (!font) return;
    if (t.space) {
        // Every kind of space, including the ideographic one, is as wide as ' ' in the token's
        // font.
        t.width = static_cast<float>(Advance(*font, ' ')) * static_cast<float>(t.text.size());
    } else if (t.shaped) {
        t.width = static_cast<float>(ShapedWidth(*font, ScriptClassifier::EncodeUtf8(t.text)));
    } else {
        char32_t prev = 0;
        for (char32_t c : t.text) {
            t.width += static_cast<float>(Advance(*font, c));
            // prev starts at 0 for every token, so there is no kerning across token borders, here
            // or when drawing.
            if (prev) t.width += static_cast<float>(Kerning(*font, prev, c));
            prev = c;
        }
    }
}

// Greedy wrapping: a group goes on the current line if it fits, else it opens the next. With a
// limit of 100, widths 60, a space of 5, and 40 make 105, so the last word wraps and the first
// line is 60 wide. A maxWidth of 0 turns wrapping off, and even an empty list gives one line.
void TextSystem::BreakLines(std::vector<Token>& tokens, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    Line line;
    line.first = 0;
    float x = 0;           // width including trailing spaces
    float contentEnd = 0;  // width up to the last non-space token
    bool afterWrap = false;
    bool lineHasContent = false;
    size_t i = 0;
    // The next line begins where this one ends, so the ranges cover all tokens without gaps.
    auto endLine = [&](size_t end) {
        line.last = end;
        line.width = contentEnd;
        lines.push_back(line);
        line = Line{};
        line.first = end;
        x = contentEnd = 0;
        lineHasContent = false;
    };
    while (i < tokens.size()) {
        Token& t = tokens[i];
        if (t.newline) {
            endLine(i + 1);
            // Spaces after an explicit line break are kept, as they may be an indent.
            afterWrap = false;
            ++i;
            continue;
        }
        if (t.space) {
            if (afterWrap && line.first == i) {
                // Spaces that open a wrapped line are dropped.
                t.width = 0;
            }
            // Spaces move x but not contentEnd, and they are never tested against the limit, so a
            // space at the end of a full line does not wrap.
            x += t.width;
            ++i;
            continue;
        }
        // A group: this token and the ones glued to it.
        size_t j = i + 1;
        float groupWidth = t.width;
        while (j < tokens.size() && !tokens[j].space && !tokens[j].newline && !tokens[j].breakBefore)
            groupWidth += tokens[j++].width;
        // A group wider than the limit is still placed on an empty line and sticks out; without
        // the lineHasContent test it would be moved to a new line forever. The small tolerance
        // keeps rounding from wrapping text in a box of exactly its own width.
        if (maxWidth > 0 && lineHasContent && x + groupWidth > maxWidth + 0.01f) {
            endLine(i);
            afterWrap = true;
            continue;  // the group starts the next line
        }
        for (size_t k = i; k < j; ++k) {
            if (tokens[k].script == TextScript::Cjk) line.hasCjk = true;
        }
        x += groupWidth;
        contentEnd = x;
        lineHasContent = true;
        i = j;
    }
    // "a\n" therefore gives two lines, the second with an empty token range.
    endLine(tokens.size());
    // Trailing newline already ended the last real line; an empty one after it is still a line.
}

// Appends the quads and glyph runs of one line to out, with the pen starting at the left edge x0
// whatever the direction. Only whole tokens are reordered here; the letters inside a right-to-left
// token were already arranged by shaping.
void TextSystem::EmitLine(const TextBlockDesc& desc, std::vector<Token>& tokens, const Line& line,
                          float baseline, float x0, int lineIndex, TextLayout& out) {
    // Visual order: levels 0 (LTR) / 1 (RTL) in an LTR paragraph, 1 (RTL) / 2 (LTR) in an RTL one;
    // spaces between two tokens of one direction take it, others the paragraph's.
    std::vector<size_t>& order = order_;
    std::vector<int>& levels = levels_;
    order.clear();
    levels.clear();
    // Trailing spaces are not in line.width, and in a right-to-left paragraph reordering would
    // bring them to the left edge and push the text aside.
    size_t end = line.last;
    while (end > line.first && (tokens[end - 1].newline || tokens[end - 1].space)) --end;
    for (size_t k = line.first; k < end; ++k) {
        if (tokens[k].newline) continue;
        order.push_back(k);
    }
    const bool baseRtl = line.paragraphRtl;
    auto dirOf = [&](size_t idx) -> int {  // 1 rtl, 0 ltr, -1 neutral
        const Token& t = tokens[order[idx]];
        if (t.space || !t.scriptKnown) return -1;
        return t.rtl ? 1 : 0;
    };
    levels.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        int d = dirOf(k);
        if (d < 0) {
            int before = -1, after = -1;
            for (size_t b = k; b-- > 0 && before < 0;) before = dirOf(b);
            for (size_t a = k + 1; a < order.size() && after < 0; ++a) after = dirOf(a);
            // A number between two Arabic words takes their direction, so it stays between them
            // once they are reversed. This places the token only; its digits are still drawn left
            // to right.
            d = (before >= 0 && before == after) ? before : (baseRtl ? 1 : 0);
        }
        levels[k] = baseRtl ? (d == 1 ? 1 : 2) : (d == 1 ? 1 : 0);
    }
    int maxLevel = 0;
    for (int l : levels) maxLevel = std::max(maxLevel, l);
    // Reverses every stretch at or above each level, from the highest down. In a right-to-left
    // paragraph, tokens A B c d with levels 1 1 2 2 become A B d c at level 2, then c d B A at
    // level 1.
    for (int level = maxLevel; level >= 1; --level) {
        for (size_t k = 0; k < order.size();) {
            if (levels[k] < level) {
                ++k;
                continue;
            }
            size_t e = k;
            while (e < order.size() && levels[e] >= level) ++e;
            std::reverse(order.begin() + static_cast<long>(k), order.begin() + static_cast<long>(e));
            // Levels are reversed along with the tokens so that the next, lower pass still reads
            // the right level at each position.
            std::reverse(levels.begin() + static_cast<long>(k), levels.begin() + static_cast<long>(e));
            k = e;
        }
    }

    // Same rounding and clamp as in Layout, so the fonts found here are those the tokens were
    // measured with.
    const int size = std::clamp(static_cast<int>(std::lround(desc.fontSize)), 4, 256);
    float pen = x0;
    // Only the drawn position is rounded. The pen keeps its fraction, so errors do not pile up
    // along the line.
    auto snap = [&](float v) { return desc.pixelSnap ? std::round(v) : v; };
    for (size_t idx : order) {
        Token& t = tokens[idx];
        const TextRun& run = desc.runs[static_cast<size_t>(t.run)];
        glm::vec4 color = RunColorOf(desc, run);
        Font* font = GetFont(t.script, run.bold, size, desc.font);
        if (!font) continue;
        GlyphRun* gr = nullptr;
        if (!t.space) {
            // Neighbouring tokens share a glyph run while line, script, direction and weight
            // agree. Spaces neither start nor end one, and colour does not count because each quad
            // carries its own.
            bool startNew = out.runs.empty() || out.runs.back().line != lineIndex ||
                            out.runs.back().script != t.script || out.runs.back().rightToLeft != t.rtl ||
                            out.runs.back().bold != run.bold;
            if (startNew) {
                GlyphRun r;
                r.script = t.script;
                r.rightToLeft = t.rtl;
                r.bold = run.bold;
                r.line = lineIndex;
                r.firstQuad = static_cast<int>(out.quads.size());
                r.xMin = pen;
                out.runs.push_back(r);
            }
            // No run is added before the next token, so this pointer into the vector stays valid
            // as long as it is used.
            gr = &out.runs.back();
        }
        auto emit = [&](const Glyph& g, float penX) {
            if (g.page < 0 || g.w == 0) return;
            float ps = static_cast<float>(atlas_.pageSize());
            GlyphQuad q;
            // With y pointing up, a baseline of 100, an offTop of 14 and a height of 10 give a
            // quad from 104 to 114.
            q.min = {snap(penX) + g.offX, baseline + g.offTop - static_cast<float>(g.h)};
            q.max = {q.min.x + static_cast<float>(g.w), baseline + g.offTop};
            q.uvMin = {static_cast<float>(g.x) / ps, static_cast<float>(g.y) / ps};
            q.uvMax = {static_cast<float>(g.x + g.w) / ps, static_cast<float>(g.y + g.h) / ps};
            q.page = g.page;
            q.color = color;
            out.quads.push_back(q);
        };
        if (t.space) {
            pen += t.width;
        } else if (t.shaped) {
            // Null means the atlas is full. The pen still moves on; the first attempt is thrown
            // away anyway, and in the second the word leaves a gap.
            if (const Glyph* g = GetShaped(*font, ScriptClassifier::EncodeUtf8(t.text))) emit(*g, pen);
            pen += t.width;
        } else {
            char32_t prev = 0;
            for (char32_t c : t.text) {
                const Glyph* g = GetGlyph(*font, c);
                // Kerning belongs between the two characters, so it shifts the pen before the
                // current glyph is placed.
                if (prev) pen += static_cast<float>(Kerning(*font, prev, c));
                if (g) {
                    emit(*g, pen);
                    pen += g->advance;
                }
                prev = c;
            }
        }
        if (gr) {
            // Updated after each token, so a run's count and right edge cover all the tokens it
            // has gathered so far.
            gr->quadCount = static_cast<int>(out.quads.size()) - gr->firstQuad;
            gr->xMax = pen;
        }
    }
}

// Fills out from scratch; before Init, or with no runs, it is left empty with a lineCount of 0.
void TextSystem::Layout(const TextBlockDesc& desc, TextLayout& out) {
    out.Clear();
    if (!ready_ || desc.runs.empty()) return;
    // Glyphs are made at whole pixel sizes: 13.6 becomes 14, and 0 becomes 4.
    const int size = std::clamp(static_cast<int>(std::lround(desc.fontSize)), 4, 256);
    // Ever-changing text (timers, counters) would grow the caches without end.
    if (glyphs_.size() + shaped_.size() > 8192) ResetCaches();
    for (int attempt = 0; attempt < 2; ++attempt) {
        atlasFull_ = false;
        // Quads left by a first attempt point at atlas positions that no longer hold their glyphs.
        out.Clear();
        Tokenize(desc, tokens_);

        for (Token& t : tokens_) MeasureToken(t, desc.runs[static_cast<size_t>(t.run)], size, desc.font);

        std::vector<Line>& lines = lines_;
        BreakLines(tokens_, desc.wrap ? desc.rect.width : 0, lines);
        // Paragraph direction from its first strong letter.
        bool paraRtl = false, decided = false;
        for (size_t li = 0; li < lines.size(); ++li) {
            // Only a line that follows a newline starts a paragraph; a wrapped line keeps the
            // direction of the line above it.
            if (li == 0 || (lines[li].first > 0 && tokens_[lines[li].first - 1].newline)) decided = false;
            if (!decided) {
                paraRtl = false;
                // The search runs on past the end of the wrapped line up to the newline, so a
                // paragraph opening with a line of digits still takes its direction from a later
                // word. With no letters at all it is left to right.
                for (size_t k = lines[li].first; k < tokens_.size() && !decided; ++k) {
                    if (tokens_[k].newline) break;
                    if (tokens_[k].scriptKnown) {
                        paraRtl = tokens_[k].rtl;
                        decided = true;
                    }
                }
                // The layout as a whole reports the direction of its first paragraph only.
                if (li == 0) out.rightToLeft = paraRtl;
            }
            lines[li].paragraphRtl = paraRtl;
        }

        bool anyCjk = false;
        for (const Line& l : lines) anyCjk = anyCjk || l.hasCjk;
        // The regular Latin face sets the line height whatever is written, so lines do not shift
        // when a run turns bold or Arabic. If it cannot be opened, the two factors below estimate
        // the metrics from the size.
        Font* base = GetFont(TextScript::Latin, false, size, desc.font);
        // The CJK face is large: opened only for text that needs it.
        Font* cjk = anyCjk ? GetFont(TextScript::Cjk, false, size, desc.font) : nullptr;
        const float baseSkip = base ? static_cast<float>(base->lineSkip) : static_cast<float>(size) * 1.2f;
        const float baseAscent = base ? static_cast<float>(base->ascent) : static_cast<float>(size) * 0.9f;
        float total = 0, widest = 0;
        std::vector<float>& heights = heights_;
        heights.assign(lines.size(), 0.0f);
        for (size_t li = 0; li < lines.size(); ++li) {
            float skip = baseSkip;
            if (lines[li].hasCjk && cjk) skip = std::max(skip, static_cast<float>(cjk->lineSkip));
            // Spacing applies between lines and not after the last: three lines of 20 with a
            // spacing of 1.5 make 30 + 30 + 20 = 80.
            heights[li] = skip * (li + 1 < lines.size() ? desc.lineSpacing : 1.0f);
            total += heights[li];
            widest = std::max(widest, lines[li].width);
        }
        const int v = VerticalIndex(desc.alignment), h = HorizontalIndex(desc.alignment);
        // y grows upwards, so the block hangs down from top. Aligned to the bottom, a rect.y of
        // 100 and a total of 40 put the top at 140.
        float top = v == 0   ? desc.rect.yMax()
                    : v == 1 ? desc.rect.center().y + total * 0.5f
                             : desc.rect.y + total;
        if (desc.pixelSnap) top = std::round(top);
        float y = top;
        for (size_t li = 0; li < lines.size(); ++li) {
            float ascent = baseAscent;
            // The larger ascent lowers the baseline of the whole line, so Latin and CJK characters
            // on it share one baseline.
            if (lines[li].hasCjk && cjk) ascent = std::max(ascent, static_cast<float>(cjk->ascent));
            float baseline = y - ascent;
            float x0 = h == 0   ? desc.rect.x
                       : h == 1 ? desc.rect.center().x - lines[li].width * 0.5f
                                : desc.rect.xMax() - lines[li].width;
            if (desc.pixelSnap) x0 = std::round(x0);
            EmitLine(desc, tokens_, lines[li], baseline, x0, static_cast<int>(li), out);
            y -= heights[li];
        }
        // The extent of the text itself, not of the rect; it may be larger than the rect when a
        // long word sticks out.
        out.size = {widest, total};
        out.lineCount = static_cast<int>(lines.size());
        // Glyphs that found no room mean the atlas is full: start it afresh once.
        if (!atlasFull_ || attempt == 1) return;
        // The second attempt has the emptied atlas to itself, and its result stands even if it
        // fills up again, which rules out an endless loop.
        ResetCaches();
    }
}

// Runs a full layout, so it also rasterizes glyphs, may reset the caches and overwrites the shared
// buffers. With wrapping off, the default rect has no effect on the size, and lines break only at
// newlines. The default font of TextBlockDesc is used.
glm::vec2 TextSystem::Measure(std::span<const TextRun> runs, float fontSize) {
    TextLayout layout;
    TextBlockDesc desc;
    desc.runs = runs;
    desc.fontSize = fontSize;
    desc.wrap = false;
    desc.pixelSnap = false;
    Layout(desc, layout);
    return layout.size;
}

}  // namespace engine
