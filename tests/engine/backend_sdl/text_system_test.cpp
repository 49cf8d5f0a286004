// Text through SDL_ttf: each script gets glyphs from its font and direction, mixed directions
// come out in reading order, wrapping and alignment stay inside the rectangle, rich-text styles
// reach the quads, and malformed UTF-8 still draws.
#include "engine/backend/sdl/text_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/backend/sdl/gl_ui_renderer.h"
#include "engine/backend/sdl/text_script.h"

using namespace engine;

namespace {

class TextSystemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(text.Init()); }

    TextLayout Lay(const std::vector<TextRun>& runs, UiRect rect = {0, 0, 2000, 200},
                   TextAnchor align = TextAnchor::UpperLeft, bool wrap = true, float size = 24) {
        TextBlockDesc d;
        d.runs = runs;
        d.fontSize = size;
        d.rect = rect;
        d.alignment = align;
        d.wrap = wrap;
        TextLayout out;
        text.Layout(d, out);
        return out;
    }
    static std::vector<TextRun> Plain(const std::string& s) { return {{s, glm::vec4(1), false, false}}; }

    TextSystem text;
};

struct ScriptCase {
    const char* name;
    const char* text;
    TextScript script;
    bool rtl;
};

TEST_F(TextSystemTest, EveryScriptGivesAGlyphRunFromItsFontAndDirection) {
    const ScriptCase cases[] = {
        {"Latin", "Hello", TextScript::Latin, false},
        {"Cyrillic", "Привет", TextScript::Latin, false},
        {"Vietnamese", "Xin chào thế giới", TextScript::Latin, false},
        {"Arabic", "مرحبا", TextScript::Arabic, true},
        {"Chinese", "你好世界", TextScript::Cjk, false},
        {"Japanese", "こんにちは", TextScript::Cjk, false},
        {"Korean", "안녕하세요", TextScript::Cjk, false},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout l = Lay(Plain(c.text));
        ASSERT_FALSE(l.runs.empty());
        EXPECT_EQ(l.runs[0].script, c.script);
        EXPECT_EQ(l.runs[0].rightToLeft, c.rtl);
        EXPECT_GT(l.runs[0].quadCount, 0);
        EXPECT_EQ(l.rightToLeft, c.rtl);
        // Glyphs have area and point into the atlas.
        for (const GlyphQuad& q : l.quads) {
            EXPECT_GT(q.max.x, q.min.x);
            EXPECT_GT(q.max.y, q.min.y);
            EXPECT_LT(q.page, text.atlas().pageCount());
        }
        EXPECT_GT(l.size.x, 0);
    }
}

TEST_F(TextSystemTest, ArabicWordsAreShapedAsWholesAndReadRightToLeft) {
    TextLayout l = Lay(Plain("مرحبا بالعالم"));
    // One shaped picture per word: joined letters, not one quad per letter.
    ASSERT_EQ(l.quads.size(), 2u);
    // The first word of a right-to-left line stands on the right.
    EXPECT_GT(l.quads[1].min.x, l.quads[0].max.x - 1);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_TRUE(l.runs[0].rightToLeft);
}

TEST_F(TextSystemTest, MixedDirectionsKeepEachRunInReadingOrder) {
    // Left-to-right paragraph: the Arabic run follows the Latin word on its right.
    TextLayout ltr = Lay(Plain("Score مرحبا"));
    ASSERT_EQ(ltr.runs.size(), 2u);
    EXPECT_FALSE(ltr.rightToLeft);
    EXPECT_EQ(ltr.runs[0].script, TextScript::Latin);
    EXPECT_EQ(ltr.runs[1].script, TextScript::Arabic);
    EXPECT_LT(ltr.runs[0].xMax, ltr.runs[1].xMin + 1);

    // Right-to-left paragraph: the Latin word that follows stands on the left.
    TextLayout rtl = Lay(Plain("مرحبا Score"));
    ASSERT_EQ(rtl.runs.size(), 2u);
    EXPECT_TRUE(rtl.rightToLeft);
    EXPECT_EQ(rtl.runs[0].script, TextScript::Latin);
    EXPECT_EQ(rtl.runs[1].script, TextScript::Arabic);
    EXPECT_LT(rtl.runs[0].xMax, rtl.runs[1].xMin + 1);

    // Digits next to Arabic are not reversed: drawn left to right in the Latin face.
    TextLayout digits = Lay(Plain("مرحبا 2024"));
    ASSERT_EQ(digits.runs.size(), 2u);
    EXPECT_EQ(digits.runs[0].script, TextScript::Latin);
    EXPECT_FALSE(digits.runs[0].rightToLeft);
    EXPECT_EQ(digits.runs[0].quadCount, 4);
}

TEST_F(TextSystemTest, WrapsInsideTheRectangleAndAligns) {
    const UiRect box{100, 50, 180, 400};
    struct Case {
        const char* text;
        TextAnchor align;
    };
    const Case cases[] = {
        {"The quick brown fox jumps over the lazy dog", TextAnchor::UpperLeft},
        {"The quick brown fox jumps over the lazy dog", TextAnchor::UpperRight},
        {"你好世界你好世界你好世界你好世界", TextAnchor::UpperCenter},  // breaks between ideographs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = Lay(Plain(c.text), box, c.align);
        EXPECT_GT(l.lineCount, 1);
        float left = 1e9f, right = -1e9f, top = -1e9f;
        for (const GlyphQuad& q : l.quads) {
            left = std::min(left, q.min.x);
            right = std::max(right, q.max.x);
            top = std::max(top, q.max.y);
        }
        EXPECT_GE(left, box.xMin() - 2);
        EXPECT_LE(right, box.xMax() + 2);
        EXPECT_LE(top, box.yMax() + 1);
        if (c.align == TextAnchor::UpperRight) {
            EXPECT_GT(right, box.xMax() - 4);
        }
        if (c.align == TextAnchor::UpperLeft) {
            EXPECT_LT(left, box.xMin() + 4);
        }
    }

    // Without wrapping the same text stays on one line past the edge.
    TextLayout one =
        Lay(Plain("The quick brown fox jumps over the lazy dog"), box, TextAnchor::UpperLeft, false);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_GT(one.size.x, box.width);

    // Vertical alignment: a middle-aligned line sits around the rectangle's centre.
    TextLayout mid = Lay(Plain("Middle"), box, TextAnchor::MiddleCenter);
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : mid.quads) {
        lo = std::min(lo, q.min.y);
        hi = std::max(hi, q.max.y);
    }
    EXPECT_NEAR((lo + hi) * 0.5f, box.center().y, 12);
}

TEST_F(TextSystemTest, RichTextColourAndBoldReachTheGlyphs) {
    const glm::vec4 red{1, 0, 0, 1};
    std::vector<TextRun> runs = {{"Hot", red, false, true},
                                 {" and ", glm::vec4(1), false, false},
                                 {"bold", glm::vec4(1), true, false}};
    TextBlockDesc d;
    d.runs = runs;
    d.fontSize = 24;
    d.rect = {0, 0, 1000, 100};
    d.color = {0.2f, 0.4f, 0.6f, 1};
    d.textAlpha = 0.5f;
    TextLayout l;
    text.Layout(d, l);
    ASSERT_GE(l.runs.size(), 2u);
    // Tagged run: its own colour, alpha times the text alpha; untagged: the widget colour.
    EXPECT_EQ(l.quads.front().color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(l.quads.back().color, d.color);
    EXPECT_TRUE(l.runs.back().bold);
    EXPECT_FALSE(l.runs.front().bold);

    // Bold glyphs come from the bold face: wider than the regular ones.
    TextLayout regular = Lay({{"bold", glm::vec4(1), false, false}});
    TextLayout bold = Lay({{"bold", glm::vec4(1), true, false}});
    EXPECT_GT(bold.size.x, regular.size.x);
}

TEST_F(TextSystemTest, MalformedUtf8StillDraws) {
    EXPECT_EQ(ScriptClassifier::DecodeUtf8("a\xff"
                                           "b\xe2\x82"),
              (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(ScriptClassifier::DecodeUtf8("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong '/'
    TextLayout l = Lay(Plain("ok\xff\xfe ok"));
    EXPECT_GE(l.quads.size(), 4u);
    EXPECT_TRUE(Lay(Plain("")).quads.empty());
}

TEST_F(TextSystemTest, AFullAtlasIsRefilledInsteadOfDroppingText) {
    TextSystem small;
    ASSERT_TRUE(small.Init());
    // Room for few large glyphs: ideographs at a big size overflow it.
    const uint32_t before = small.atlasGeneration();
    TextBlockDesc d;
    std::vector<TextRun> runs;
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 600; ++c)
        many += ScriptClassifier::EncodeUtf8(std::u32string(1, c));
    runs.push_back({many, glm::vec4(1), false, false});
    d.runs = runs;
    d.fontSize = 128;
    d.rect = {0, 0, 100000, 100};
    d.wrap = false;
    TextLayout l;
    small.Layout(d, l);
    EXPECT_GT(small.atlasGeneration(), before);
    // What is laid out after the refill is drawable.
    runs = {{"你好", glm::vec4(1), false, false}};
    d.runs = runs;
    small.Layout(d, l);
    EXPECT_EQ(l.quads.size(), 2u);
}

// The sizes share one SDL_ttf font per face: text at a size must not depend on the sizes used before.
TEST_F(TextSystemTest, TextAtInterleavedSizesMatchesTextLaidOutAtOneSize) {
    // Kerned Latin, a bold run, a shaped Arabic word and ideographs.
    const std::vector<TextRun> runs = {{"AVATAR Wolf ", glm::vec4(1), false, false},
                                       {"Bold ", glm::vec4(1), true, false},
                                       {"مرحبا بالعالم 你好", glm::vec4(1), false, false}};
    const std::vector<TextRun> more = {{"Tyre Quay 世界 ", glm::vec4(1), true, false},
                                       {"شكرا", glm::vec4(1), false, false}};
    // Each quad as drawn: its corners and the coverage it shows.
    auto drawn = [](TextSystem& ts, const std::vector<TextRun>& r, float size) {
        TextBlockDesc d;
        d.runs = r;
        d.fontSize = size;
        d.rect = {0, 0, 3000, 400};
        TextLayout l;
        ts.Layout(d, l);
        std::vector<std::vector<int>> quads;
        const float ps = static_cast<float>(ts.atlas().pageSize());
        for (const GlyphQuad& q : l.quads) {
            std::vector<int> v = {int(q.min.x), int(q.min.y), int(q.max.x), int(q.max.y)};
            const Texture& page = *ts.atlas().page(q.page);
            const int x0 = int(std::lround(q.uvMin.x * ps)), y0 = int(std::lround(q.uvMin.y * ps));
            const int x1 = int(std::lround(q.uvMax.x * ps)), y1 = int(std::lround(q.uvMax.y * ps));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    v.push_back(page.rgba[size_t(y) * size_t(page.width) + size_t(x)]);
            quads.push_back(std::move(v));
        }
        EXPECT_FALSE(quads.empty());
        return quads;
    };
    const float sizes[] = {13, 24, 37};
    std::vector<std::vector<std::vector<int>>> alone, moreAlone;
    for (float s : sizes) {
        TextSystem fresh;
        ASSERT_TRUE(fresh.Init());
        alone.push_back(drawn(fresh, runs, s));
        moreAlone.push_back(drawn(fresh, more, s));
    }
    // Glyphs first made after another size was used, then new glyphs at the sizes seen before,
    // then everything again from the caches.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(sizes); ++i) {
            SCOPED_TRACE(testing::Message() << "size " << sizes[i] << " round " << round);
            EXPECT_EQ(drawn(text, runs, sizes[i]), alone[i]);
        }
    for (size_t i = std::size(sizes); i-- > 0;) {
        SCOPED_TRACE(testing::Message() << "more at size " << sizes[i]);
        EXPECT_EQ(drawn(text, more, sizes[i]), moreAlone[i]);
    }
}

}  // namespace

// The UI renderer keeps laid-out texts between frames: what it draws must still follow every change.
TEST_F(TextSystemTest, TheUiRendererRedrawsATextWhenItsWordsBoxOrColourChange) {
    std::vector<TextRun> runs = Plain("Hold the button");
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.runs = runs;
    item.fontSize = 24;
    item.rect = {10, 10, 400, 60};
    auto draw = [&](GlUiRenderer& r) {
        r.Build(std::span<const UiDrawItem>(&item, 1), &text);
        std::vector<float> v;
        for (const auto& q : r.vertices())
            v.insert(v.end(), {q.pos[0], q.pos[1], q.uv[0], float(q.color[1] + q.color[3])});
        return v;
    };
    GlUiRenderer kept;
    const auto first = draw(kept);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(draw(kept), first);  // unchanged: the same quads
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"words", [&] { runs[0].text = "Hold the lever"; }},
        {"box", [&] { item.rect.x += 37; }},
        {"colour",
         [&] {
             item.color = {1, 0.5f, 0, 0.5f};
         }},
        {"size", [&] { item.fontSize = 30; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto before = draw(kept);
        c.apply();
        GlUiRenderer fresh;
        const auto now = draw(kept);
        EXPECT_NE(now, before);
        EXPECT_EQ(now, draw(fresh));
    }
}

TEST_F(TextSystemTest, TextLaidOutAfterOtherTextComesOutAsFromAFreshSystem) {
    // Words, spaces, a newline, CJK and Arabic in turn, each after the one before.
    const char* texts[] = {"a fairly long sentence with several words in it",
                           "Go",
                           "two\nlines  here",
                           "火箭发射 ok",
                           "مرحبا بالعالم 12",
                           "Fuel 42%"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const TextLayout again = Lay(Plain(t));
        TextSystem fresh;
        ASSERT_TRUE(fresh.Init());
        const auto runs = Plain(t);
        TextBlockDesc d;
        d.runs = runs;
        d.fontSize = 24;
        d.rect = {0, 0, 2000, 200};
        TextLayout first;
        fresh.Layout(d, first);
        ASSERT_EQ(again.quads.size(), first.quads.size());
        for (size_t i = 0; i < first.quads.size(); ++i) {
            EXPECT_EQ(again.quads[i].min, first.quads[i].min);
            EXPECT_EQ(again.quads[i].max, first.quads[i].max);
        }
        EXPECT_EQ(again.lineCount, first.lineCount);
        EXPECT_EQ(again.runs.size(), first.runs.size());
    }
}

TEST_F(TextSystemTest, AUiRendererWithAFullTextCacheDrawsANewTextAsAFreshOneDoes) {
    std::vector<TextRun> runs = Plain("");
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.fontSize = 24;
    item.rect = {10, 10, 400, 60};
    auto draw = [&](GlUiRenderer& r, const std::string& s) {
        runs[0].text = s;
        item.runs = runs;
        r.Build(std::span<const UiDrawItem>(&item, 1), &text);
        std::vector<float> v;
        for (const auto& q : r.vertices()) v.insert(v.end(), {q.pos[0], q.pos[1], q.uv[0], q.uv[1]});
        return v;
    };
    // A counter shown long enough to fill the cache and overwrite its oldest entries.
    GlUiRenderer kept;
    for (int i = 0; i < 300; ++i) draw(kept, "Score " + std::to_string(i * 7919));
    GlUiRenderer fresh;
    for (const char* s : {"Hold the button", "Score 7", "A much longer line of text than a score"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(draw(kept, s), draw(fresh, s));
    }
}
