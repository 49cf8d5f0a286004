/*
 * Inspects the painted sprites pixel by pixel, mostly through alpha, since the glyphs are white
 * shapes meant to be tinted. Textures know their size at once but fill their RGBA bytes on first
 * use, so code that reads the bytes directly must call EnsurePainted first, while Pixel paints on
 * demand. Icons and symbols share one set of glyph checks and are compared pairwise for likeness.
 * Panels, discs, rings, glows and gradient bars are sampled at chosen points.
 */
#include "game/content/sprite_painter.h"

#include <gtest/gtest.h>

#include <set>

using namespace game::content;

namespace {

uint8_t Alpha(const engine::Sprite& s, int x, int y) { return s.texture->Pixel(x, y)[3]; }

struct AlphaStats {
    int clear = 0, partial = 0, solid = 0;
    bool edgeClear = true;  // nothing touches the image border
    bool white = true;
};

// Sorts each pixel by alpha into clear, solid or in between; the in-between ones are the smoothed
// edges. The white flag covers fully transparent pixels too, so a coloured but invisible pixel
// also clears it.
AlphaStats Stats(const engine::Sprite& s) {
    AlphaStats st;
    const auto& t = *s.texture;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const uint8_t* p = t.Pixel(x, y);
            (p[3] == 0 ? st.clear : p[3] == 255 ? st.solid : st.partial)++;
            if ((x == 0 || y == 0 || x == t.width - 1 || y == t.height - 1) && p[3] > 0) st.edgeClear = false;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) st.white = false;
        }
    }
    return st;
}

// Intersection over union of the covered pixels (alpha at least half).
float Overlap(const engine::Sprite& a, const engine::Sprite& b) {
    int both = 0, either = 0;
    // The loop reads the bytes directly; an unpainted texture has none, and the comparison would
    // see nothing.
    a.texture->EnsurePainted();
    b.texture->EnsurePainted();
    // Starts at 3 and steps by 4 to visit only the alpha bytes.
    for (size_t i = 3; i < a.texture->rgba.size(); i += 4) {
        const bool ia = a.texture->rgba[i] >= 128, ib = b.texture->rgba[i] >= 128;
        both += ia && ib;
        either += ia || ib;
    }
    return either > 0 ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

// The size assertions come before any overlap is measured, which keeps Overlap's shared index in
// range. A fatal failure here leaves this helper only, not the test that called it.
void ExpectTintableGlyphs(const std::vector<engine::SpritePtr>& sprites, int size, float maxOverlap) {
    std::set<std::string> names;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const engine::Sprite& s = *sprites[i];
        SCOPED_TRACE(s.name);
        names.insert(s.name);
        ASSERT_EQ(s.texture->width, size);
        ASSERT_EQ(s.texture->height, size);
        s.texture->EnsurePainted();
        ASSERT_EQ(s.texture->rgba.size(), static_cast<size_t>(size * size * 4));
        const AlphaStats st = Stats(s);
        // Only solid pixels count as fill. For a 64-pixel icon the limits mean between 328 and
        // 2867 of its 4096 pixels.
        const float fill = static_cast<float>(st.solid) / static_cast<float>(size * size);
        EXPECT_GT(fill, 0.08f);
        EXPECT_LT(fill, 0.7f);
        // Smoothed edge pixels should grow with the outline, so the minimum follows the side
        // length: more than 32 at size 64, more than 48 at 96.
        EXPECT_GT(st.partial, size / 2) << "hard, aliased edges";
        EXPECT_LT(st.partial, st.solid);
        EXPECT_TRUE(st.edgeClear) << "shape runs off the image";
        EXPECT_TRUE(st.white);
        // Compares with earlier sprites only, so each pair is measured once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_LT(Overlap(s, *sprites[j]), maxOverlap) << s.name << " looks like " << sprites[j]->name;
    }
    EXPECT_EQ(names.size(), sprites.size()) << "names repeat";
}

}  // namespace

TEST(SpritePainter, IconsAreDistinctTintableAndAntiAliased) {
    const auto icons = MakeIcons(64);
    ASSERT_EQ(icons.size(), static_cast<size_t>(kIconKindCount));
    EXPECT_EQ(icons[static_cast<int>(IconKind::SoundOff)]->name, "icon_sound_off");
    // Sized at once, painted on the first read (a run that never draws them never paints them).
    const engine::Texture& first = *icons[0]->texture;
    EXPECT_EQ(first.width, 64);
    EXPECT_TRUE(first.rgba.empty());
    EXPECT_EQ(first.Pixel(32, 32)[0], 255);
    EXPECT_EQ(first.rgba.size(), 64u * 64u * 4u);
    ExpectTintableGlyphs(icons, 64, 0.9f);
}

TEST(SpritePainter, SymbolsAreClearlyDifferentFromEachOther) {
    const auto symbols = MakeSymbols(96);
    ASSERT_GE(symbols.size(), 8u);
    EXPECT_EQ(symbols[static_cast<int>(SymbolKind::Moon)]->name, "symbol_moon");
    // Stricter than the 0.9 allowed for icons, so symbols must differ more in outline.
    ExpectTintableGlyphs(symbols, 96, 0.86f);
}

TEST(SpritePainter, RoundedRectHasRoundCornersFullEdgesAndNineSliceBorders) {
    const auto panel = MakeRoundedRect(80, 40, 12);
    ASSERT_EQ(panel->texture->width, 80);
    ASSERT_EQ(panel->texture->height, 40);
    EXPECT_EQ(panel->borderLeft, 12);
    EXPECT_EQ(panel->borderRight, 12);
    EXPECT_EQ(panel->borderTop, 12);
    EXPECT_EQ(panel->borderBottom, 12);
    EXPECT_EQ(Alpha(*panel, 0, 0), 0);
    EXPECT_EQ(Alpha(*panel, 79, 39), 0);
    EXPECT_EQ(Alpha(*panel, 40, 0), 255);  // straight edges reach the border for seamless slicing
    EXPECT_EQ(Alpha(*panel, 0, 20), 255);
    EXPECT_EQ(Alpha(*panel, 40, 20), 255);
    EXPECT_GT(Stats(*panel).partial, 8);
    // The centre rows and columns stretch: outside the borders every row is identical.
    for (int x = 12; x < 68; ++x) EXPECT_EQ(Alpha(*panel, x, 5), Alpha(*panel, 12, 5));

    // The fourth argument leaves an outline 4 pixels thick: row 1 is inside it, row 5 and the
    // centre are hollow.
    const auto frame = MakeRoundedRect(80, 40, 12, 4);
    EXPECT_EQ(Alpha(*frame, 40, 20), 0);
    EXPECT_EQ(Alpha(*frame, 40, 1), 255);
    EXPECT_EQ(Alpha(*frame, 40, 5), 0);

    const auto tiny = MakeRoundedRect(0, -3, 50);  // clamped, not empty or out of range
    EXPECT_EQ(tiny->texture->width, 1);
    tiny->texture->EnsurePainted();
    EXPECT_EQ(tiny->texture->rgba.size(), 4u);
    // The radius of 50 has to shrink with the 1 by 1 image, leaving no room for a border.
    EXPECT_LE(tiny->borderLeft, 0);
}

TEST(SpritePainter, DiscsRingsGlowsAndBars) {
    const auto disc = MakeCircle(50);
    EXPECT_EQ(Alpha(*disc, 25, 25), 255);
    EXPECT_EQ(Alpha(*disc, 0, 0), 0);
    EXPECT_GT(Stats(*disc).partial, 20);

    const auto ring = MakeRing(50, 6);
    EXPECT_EQ(Alpha(*ring, 25, 25), 0);
    // The band is 6 pixels thick from the rim inwards, so row 2 lies in it and row 10 is already
    // in the hole.
    EXPECT_EQ(Alpha(*ring, 25, 2), 255);
    EXPECT_EQ(Alpha(*ring, 25, 10), 0);

    // An odd size puts the centre exactly on pixel 16. From there alpha may only fall or stay
    // level towards the edge.
    const auto glow = MakeGlowDot(33);
    EXPECT_GT(Alpha(*glow, 16, 16), 240);
    EXPECT_EQ(Alpha(*glow, 0, 16), 0);
    for (int x = 17; x < 33; ++x) EXPECT_LE(Alpha(*glow, x, 16), Alpha(*glow, x - 1, 16)) << x;
    EXPECT_GT(Alpha(*glow, 24, 16), 0);

    const auto bar = MakeGradientBar(100, 20, {1, 0, 0, 1}, {0, 0, 1, 0.5f}, 10);
    // Columns 10 and 89 are the first and last between the 10-pixel borders, close enough to the
    // ends to show nearly pure colours.
    const uint8_t* left = bar->texture->Pixel(10, 10);
    const uint8_t* right = bar->texture->Pixel(89, 10);
    EXPECT_GT(left[0], 220);
    EXPECT_LT(left[2], 30);
    EXPECT_LT(right[0], 30);
    EXPECT_GT(right[2], 220);
    EXPECT_GT(left[3], right[3]);
    EXPECT_EQ(bar->texture->Pixel(0, 0)[3], 0);
    EXPECT_EQ(bar->borderLeft, 10);
    const auto vertical = MakeGradientBar(10, 100, {0, 0, 0, 1}, {1, 1, 1, 1}, 0, true);
    // Rows count from the top, so row 95 is near the bottom, where the black "from" colour must
    // be.
    EXPECT_LT(vertical->texture->Pixel(5, 95)[0], vertical->texture->Pixel(5, 5)[0]);  // bottom is "from"
}
