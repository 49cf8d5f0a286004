/*
 * Builds sprites for panels, bars, icons and symbols from formulas. A Make function clamps its
 * sizes where needed, captures its parameters by value in a callback and passes that on to
 * NewSprite, which returns without computing a pixel. The callback runs later from the texture's
 * painter, so it must not refer to locals of the function that made it. Icons, symbols, circles
 * and rings go through PaintShape, whose fields cover a [-1, 1] square with y up; the other
 * sprites work directly in pixels. Where a shape has an edge, its distance in pixels becomes a
 * coverage and then an alpha byte.
 */
#include "game/content/sprite_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>

namespace game::content {

namespace {

using glm::vec2;
constexpr float kPi = 3.14159265358979f;

// ---- signed distances (negative inside) ----

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `half` is the outer half-size with the rounding included: the box is shrunk by `round`, then the
// distance is reduced by it. The length term measures points outside and the min term gives the
// negative depth inside; at least one of them is zero at any point. A `round` equal to the smaller
// half-size gives a capsule.
float Box(vec2 p, vec2 c, vec2 half, float round = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + round;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    // How far along a-b the nearest point lies, from 0 at a to 1 at b. The clamp is what gives the
    // stroke its round ends. The two ends must differ, since their squared distance is the
    // divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// Exact distance to a simple polygon (any winding). Evaluated once per pixel: the corners are
// never copied to the heap.
float Polygon(vec2 p, std::span<const vec2> v) {
    // Squared until the final line, so the loop needs no square root. There must be at least one
    // corner.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i by one and starts at the last corner, so the closing edge is tested too.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Tells whether the edge crosses the horizontal line through p on one particular side of
        // it. Each such crossing flips the sign, so an odd number means inside. Pairing >= with <
        // counts a corner at exactly p's height for one of two edges passing through it, not both.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// The span points into the caller's braced list, which lives until the end of the calling
// expression, so it must not be stored.
float Polygon(vec2 p, std::initializer_list<vec2> v) {
    return Polygon(p, std::span<const vec2>(v.begin(), v.size()));
}

// Counter-clockwise with y up. Callers turn the sample point, which turns the shape they then
// measure the opposite way.
vec2 Rotate(vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// A round-ended arc of `radius` around `c`, centred on direction `axis` (radians from +x) and
// spanning `halfAperture` to either side of it.
float Arc(vec2 p, vec2 c, float axis, float halfAperture, float radius, float halfWidth) {
    // Turns the arc's axis onto +y; the arc is then symmetric about x = 0, so folding x leaves one
    // end to handle.
    vec2 q = Rotate(p - c, kPi * 0.5f - axis);
    q.x = std::abs(q.x);
    const vec2 sc(std::sin(halfAperture), std::cos(halfAperture));
    // Past the aperture the nearest point is the arc's end, which makes the round cap; within it,
    // the nearest point lies on the circle itself.
    const float d =
        (sc.y * q.x > sc.x * q.y) ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
    return d - halfWidth;
}

float Ellipse(vec2 p, vec2 c, vec2 radii) {
    // Close enough near the rim, which is all the anti-aliasing needs.
    const vec2 q = (p - c) / radii;
    // k is 1 on the rim, below it inside. Dividing by the gradient turns that ratio back into a
    // length; at the centre the gradient vanishes, so the smaller radius is used instead.
    const float k = glm::length(q);
    const float grad = glm::length(q / radii);
    return grad > 1e-6f ? k * (k - 1.0f) / grad : -std::min(radii.x, radii.y);
}

// A heart with its tip at the origin and its notch at (0, 1). Above the line x + y = 1 the edge is
// a circular lobe; below it the nearest edge point is either the notch or a point on the diagonal
// x = y, which stops at the tip.
float Heart(vec2 p) {
    p.x = std::abs(p.x);
    if (p.y + p.x > 1.0f) return glm::length(p - vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
    const float a = glm::dot(p - vec2(0.0f, 1.0f), p - vec2(0.0f, 1.0f));
    const vec2 b = p - 0.5f * std::max(p.x + p.y, 0.0f);
    return std::sqrt(std::min(a, glm::dot(b, b))) * (p.x - p.y < 0.0f ? -1.0f : 1.0f);
}

// The corners of a five-pointed star, outer and inner in turn.
std::array<vec2, 10> StarPoints(vec2 c, float outer, float inner) {
    constexpr int kPoints = 5;
    std::array<vec2, 10> v;
    for (int i = 0; i < kPoints * 2; ++i) {
        // Starts straight up and steps 36 degrees counter-clockwise: outer at 90, inner at 126,
        // outer at 162 and so on.
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(kPoints);
        v[static_cast<size_t>(i)] = c + vec2(std::cos(a), std::sin(a)) * (i % 2 == 0 ? outer : inner);
    }
    return v;
}

// Both keep the sign and the edge right, though away from the edge the value may not be the true
// distance. That is enough here, because Coverage saturates half a pixel from the edge.
float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// ---- painting ----

// A sprite painted one pixel at a time over white when first drawn or read (a headless run never
// does), and again whenever the renderer dropped the pixels.
engine::SpritePtr NewSprite(const std::string& name, int width, int height,
                            std::function<void(int x, int y, uint8_t* px)> paint) {
    auto tex = std::make_shared<engine::Texture>();
    tex->name = name;
    tex->width = width;
    tex->height = height;
    // The painter receives the texture as an argument. Capturing `tex` instead would make the
    // texture own itself and never be freed.
    tex->painter = [width, height, paint = std::move(paint)](engine::Texture& t) {
        // Refills the whole buffer with opaque white on every run, so a paint callback need write
        // only the channels that differ.
        t.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) paint(x, y, t.Pixel(x, y));
    };
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = tex;
    return sprite;
}

// The clamp comes before the cast because a value outside 0 to 255 would wrap in a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Coverage of a pixel by a shape whose edge is `distance` pixels away (negative inside).
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// White shape from a distance field over [-1, 1] x [-1, 1], y up.
engine::SpritePtr PaintShape(const std::string& name, int size, std::function<float(vec2)> field) {
    size = std::max(size, 1);
    const float pixel = 2.0f / static_cast<float>(size);
    return NewSprite(name, size, size, [pixel, field = std::move(field)](int x, int y, uint8_t* px) {
        // Samples pixel centres and flips y, so row 0 is the top. At size 4 a pixel is 0.5 wide
        // and the columns fall at -0.75, -0.25, 0.25 and 0.75.
        const vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f,
                     1.0f - (static_cast<float>(y) + 0.5f) * pixel);
        // Dividing by the pixel size turns field units into pixels, which keeps the soft edge one
        // pixel wide at any size. Fields must therefore return distances in the units of p.
        px[3] = ToByte(Coverage(field(p) / pixel));
    });
}

// Rounded box in pixels over a whole image.
float PixelPanel(int x, int y, int width, int height, float radius) {
    const vec2 half(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    const vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    // `half` serves as both centre and half-size, so the box fills the image. With no rounding, an
    // outermost pixel centre is 0.5 inside, which gives full coverage.
    return Box(p, half, half, radius);
}

// ---- icons ----

float Speaker(vec2 p) {
    return Union(Box(p, {-0.58f, 0.0f}, {0.16f, 0.2f}, 0.04f),
                 Polygon(p, {{-0.5f, 0.2f}, {-0.1f, 0.55f}, {-0.1f, -0.55f}, {-0.5f, -0.2f}}));
}

float Note(vec2 p) {
    float d = Ellipse(p, {-0.42f, -0.5f}, {0.24f, 0.18f});
    d = Union(d, Ellipse(p, {0.42f, -0.36f}, {0.24f, 0.18f}));
    // The stems start at the height of their note heads' centres, and their outer sides at -0.295
    // and 0.655 line up with the ends of the beam below.
    d = Union(d, Box(p, {-0.24f, 0.04f}, {0.055f, 0.54f}));
    d = Union(d, Box(p, {0.6f, 0.18f}, {0.055f, 0.54f}));
    return Union(d, Polygon(p, {{-0.295f, 0.44f}, {0.655f, 0.6f}, {0.655f, 0.8f}, {-0.295f, 0.64f}}));
}

// Struck through, with a gap cut around the stroke so it reads at small sizes.
float StruckThrough(float shape, vec2 p) {
    const float gap = Segment(p, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.15f);
    // The gap is cut before the stroke is added, or it would erase the stroke. It leaves 0.08
    // clear on either side, about 2.6 pixels in a 64-pixel icon.
    return Union(Subtract(shape, gap), Segment(p, {-0.75f, 0.75f}, {0.75f, -0.75f}, 0.07f));
}

float Arrow(vec2 p) {
    return Union(Segment(p, {-0.65f, 0.0f}, {0.15f, 0.0f}, 0.12f),
                 Polygon(p, {{0.02f, 0.52f}, {0.72f, 0.0f}, {0.02f, -0.52f}}) - 0.04f);
}

float Gear(vec2 p) {
    float d = Circle(p, {0, 0}, 0.58f);
    // Eight teeth, 45 degrees apart. Each reaches from 0.5 to 0.9, so its root sinks into the 0.58
    // disc and leaves no seam.
    for (int k = 0; k < 8; ++k)
        d = Union(d,
                  Box(Rotate(p, -kPi * 0.25f * static_cast<float>(k)), {0.0f, 0.7f}, {0.13f, 0.2f}, 0.04f));
    return Subtract(d, Circle(p, {0, 0}, 0.25f));
}

float Home(vec2 p) {
    float d = Polygon(p, {{-0.82f, 0.02f}, {0.0f, 0.8f}, {0.82f, 0.02f}}) - 0.03f;
    d = Union(d, Box(p, {0.0f, -0.38f}, {0.56f, 0.45f}, 0.04f));
    d = Union(d, Box(p, {0.46f, 0.52f}, {0.09f, 0.2f}));
    // The doorway reaches down to -0.85, past the wall's bottom at -0.83, so it is open below.
    return Subtract(d, Box(p, {0.0f, -0.55f}, {0.15f, 0.3f}, 0.04f));
}

float Restart(vec2 p) {
    // A clockwise arrow: an open ring with a head at its top end pointing into the gap.
    const float ring = Arc(p, {0.0f, 0.0f}, kPi * 240.0f / 180.0f, kPi * 150.0f / 180.0f, 0.55f, 0.11f);
    // The ring runs from 90 degrees round through 240 to 30, leaving the gap at the upper right.
    // The head is centred on the end at (0, 0.55) and points right; moving the ring's angles means
    // moving the head as well.
    return Union(ring, Polygon(p, {{-0.04f, 0.85f}, {0.34f, 0.55f}, {-0.04f, 0.25f}}) - 0.03f);
}

float Hand(vec2 p) {
    float d = Segment(p, {-0.12f, -0.05f}, {-0.12f, 0.72f}, 0.14f);  // pointing finger
    d = Union(d, Box(p, {0.1f, -0.38f}, {0.36f, 0.34f}, 0.16f));     // palm
    d = Union(d, Circle(p, {0.12f, -0.06f}, 0.12f));                 // folded fingers
    d = Union(d, Circle(p, {0.32f, -0.08f}, 0.12f));
    d = Union(d, Circle(p, {0.5f, -0.14f}, 0.1f));
    d = Union(d, Segment(p, {-0.25f, -0.35f}, {-0.52f, -0.08f}, 0.11f));  // thumb
    return Union(d, Box(p, {0.1f, -0.86f}, {0.3f, 0.08f}, 0.03f));        // cuff
}

float Lock(vec2 p) {
    float body = Box(p, {0.0f, -0.3f}, {0.56f, 0.44f}, 0.1f);
    const float keyhole = Union(Circle(p, {0.0f, -0.2f}, 0.12f), Box(p, {0.0f, -0.4f}, {0.05f, 0.18f}));
    body = Subtract(body, keyhole);
    // A half circle whose ends meet the two legs at y = 0.22. The legs run down to 0, below the
    // body's top at 0.14, so the parts join.
    float shackle = Arc(p, {0.0f, 0.22f}, kPi * 0.5f, kPi * 0.5f, 0.34f, 0.09f);
    shackle = Union(shackle, Segment(p, {-0.34f, 0.22f}, {-0.34f, 0.0f}, 0.09f));
    shackle = Union(shackle, Segment(p, {0.34f, 0.22f}, {0.34f, 0.0f}, 0.09f));
    return Union(body, shackle);
}

// A bulb with a tube above it, the upper tube hollow, and three marks beside it.
float Thermometer(vec2 p) {
    float d = Union(Circle(p, {-0.12f, -0.5f}, 0.32f), Box(p, {-0.12f, 0.14f}, {0.17f, 0.62f}, 0.17f));
    // Cut after bulb and tube are joined. The slot stops at y = -0.02, so the lower tube and the
    // bulb stay solid.
    d = Subtract(d, Box(p, {-0.12f, 0.34f}, {0.07f, 0.36f}, 0.07f));
    for (float y : {0.62f, 0.36f, 0.1f}) d = Union(d, Box(p, {0.32f, y}, {0.14f, 0.045f}, 0.02f));
    return d;
}

float IconField(IconKind kind, vec2 p) {
    switch (kind) {
        // Subtracting a constant from a distance grows the shape by that much and rounds its
        // corners; the other polygons below use the same step.
        case IconKind::Play: return Polygon(p, {{-0.38f, 0.6f}, {0.66f, 0.0f}, {-0.38f, -0.6f}}) - 0.06f;
        case IconKind::Pause:
            return Union(Box(p, {-0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f),
                         Box(p, {0.3f, 0.0f}, {0.15f, 0.62f}, 0.06f));
        case IconKind::Gear: return Gear(p);
        case IconKind::Home: return Home(p);
        case IconKind::Restart: return Restart(p);
        case IconKind::SoundOn: {
            float d = Union(Speaker(p), Arc(p, {-0.1f, 0.0f}, 0.0f, kPi * 0.25f, 0.35f, 0.07f));
            return Union(d, Arc(p, {-0.1f, 0.0f}, 0.0f, kPi * 0.27f, 0.65f, 0.07f));
        }
        case IconKind::SoundOff:
            return Union(Speaker(p), Union(Segment(p, {0.2f, 0.25f}, {0.7f, -0.25f}, 0.08f),
                                           Segment(p, {0.2f, -0.25f}, {0.7f, 0.25f}, 0.08f)));
        case IconKind::MusicOn: return Note(p);
        case IconKind::MusicOff: return StruckThrough(Note(p), p);
        case IconKind::Close:
            return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.13f),
                         Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.13f));
        case IconKind::ArrowRight: return Arrow(p);
        // Negating p is a half turn, and the arrow is symmetric about its axis, so it simply
        // points left.
        case IconKind::ArrowLeft: return Arrow(-p);
        // The point (0, 0.7) turns into (0.7, 0), close to the tip of the right-pointing arrow, so
        // the tip appears at the top.
        case IconKind::ArrowUp: return Arrow(Rotate(p, -kPi * 0.5f));
        case IconKind::ArrowDown: return Arrow(Rotate(p, kPi * 0.5f));
        case IconKind::Hand: return Hand(p);
        case IconKind::Lock: return Lock(p);
        // The centre sits slightly low because a star reaches 0.86 up but only about 0.70 down.
        case IconKind::Star: return Polygon(p, StarPoints({0.0f, -0.06f}, 0.86f, 0.36f)) - 0.03f;
        case IconKind::Check:
            return Union(Segment(p, {-0.62f, 0.02f}, {-0.2f, -0.42f}, 0.13f),
                         Segment(p, {-0.2f, -0.42f}, {0.66f, 0.5f}, 0.13f));
        case IconKind::Thermometer: return Thermometer(p);
    }
    // A kind without a case is drawn fully transparent: a distance of 1 is half the image, at
    // least half a pixel, so coverage is 0.
    return 1.0f;
}

float SymbolField(SymbolKind kind, vec2 p) {
    switch (kind) {
        case SymbolKind::Circle: return Circle(p, {0, 0}, 0.78f);
        case SymbolKind::Triangle:
            return Polygon(p, {{0.0f, 0.76f}, {-0.8f, -0.62f}, {0.8f, -0.62f}}) - 0.05f;
        case SymbolKind::Square: return Box(p, {0, 0}, {0.68f, 0.68f}, 0.06f);
        case SymbolKind::Star: return Polygon(p, StarPoints({0.0f, -0.06f}, 0.9f, 0.38f)) - 0.03f;
        case SymbolKind::Diamond:
            return Polygon(p, {{0.0f, 0.88f}, {0.6f, 0.0f}, {0.0f, -0.88f}, {-0.6f, 0.0f}}) - 0.02f;
        case SymbolKind::Cross:
            return Union(Box(p, {0, 0}, {0.24f, 0.8f}, 0.04f), Box(p, {0, 0}, {0.8f, 0.24f}, 0.04f));
        // Moves the tip to y = -0.78 and enlarges the heart 1.5 times. The result is multiplied
        // back by 1.5 because the division shrank the distances too, which would blur the edge.
        case SymbolKind::Heart: return Heart((p - vec2(0.0f, -0.78f)) / 1.5f) * 1.5f;
        // The cutting disc reaches beyond the rim of the larger one, so a crescent remains and not
        // a disc with a hole.
        case SymbolKind::Moon: return Subtract(Circle(p, {0, 0}, 0.8f), Circle(p, {0.38f, 0.2f}, 0.64f));
        case SymbolKind::Club: {
            float d = Union(Circle(p, {0.0f, 0.42f}, 0.33f), Circle(p, {-0.4f, -0.18f}, 0.33f));
            d = Union(d, Circle(p, {0.4f, -0.18f}, 0.33f));
            // Fills the hole that the three lobes leave between them.
            d = Union(d, Circle(p, {0.0f, 0.05f}, 0.2f));
            return Union(
                d, Polygon(p, {{-0.07f, 0.1f}, {0.07f, 0.1f}, {0.24f, -0.82f}, {-0.24f, -0.82f}}) - 0.02f);
        }
        case SymbolKind::Lightning:
            return Polygon(p, {{0.22f, 0.9f},
                               {-0.5f, -0.06f},
                               {-0.02f, -0.06f},
                               {-0.22f, -0.9f},
                               {0.52f, 0.1f},
                               {0.04f, 0.1f}});
    }
    return 1.0f;
}

}  // namespace

std::string IconName(IconKind kind) {
    // Indexed by the enum's value, so the order must match IconKind. A new kind needs its name at
    // the same position: a missing entry would be a null pointer, which cannot be appended to a
    // string.
    static const std::array<const char*, kIconKindCount> names = {
        "play",     "pause",     "gear",  "home",       "restart",     "sound_on", "sound_off",
        "music_on", "music_off", "close", "arrow_left", "arrow_right", "arrow_up", "arrow_down",
        "hand",     "lock",      "star",  "check",      "thermometer"};
    const int i = static_cast<int>(kind);
    return std::string("icon_") + (i >= 0 && i < kIconKindCount ? names[static_cast<size_t>(i)] : "unknown");
}

std::string SymbolName(SymbolKind kind) {
    // Must follow the order of SymbolKind, for the same reason as the icon names.
    static const std::array<const char*, kSymbolKindCount> names = {
        "circle", "triangle", "square", "star", "diamond", "cross", "heart", "moon", "club", "lightning"};
    const int i = static_cast<int>(kind);
    return std::string("symbol_") +
           (i >= 0 && i < kSymbolKindCount ? names[static_cast<size_t>(i)] : "unknown");
}

engine::SpritePtr MakeRoundedRect(int width, int height, int radius, int outline) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A radius above half the shorter side would make the corners overlap.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    outline = std::max(outline, 0);
    auto sprite = NewSprite(outline > 0 ? "frame" : "panel", width, height,
                            [width, height, radius, outline](int x, int y, uint8_t* px) {
                                float d = PixelPanel(x, y, width, height, static_cast<float>(radius));
                                // Keeps only a band lying wholly inside the edge, from -outline to
                                // 0. With an outline of 4, a distance of -2 stays -2, while 0 and
                                // -4 both become 0, the band's two edges.
                                if (outline > 0)
                                    d = std::abs(d + static_cast<float>(outline) * 0.5f) -
                                        static_cast<float>(outline) * 0.5f;
                                px[3] = ToByte(Coverage(d));
                            });
    // Wide enough for both the rounded corner and the frame's thickness, but capped so that
    // opposite borders never overlap. A 100 x 40 frame with radius 12 and outline 4 gets 12.
    const int border = std::min(std::max(radius, outline), std::min(width, height) / 2);
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = border;
    return sprite;
}

engine::SpritePtr MakeCircle(int diameter) {
    auto s = PaintShape("circle", diameter, [](vec2 p) { return Circle(p, {0, 0}, 1.0f); });
    return s;
}

engine::SpritePtr MakeRing(int diameter, int thickness) {
    diameter = std::max(diameter, 1);
    // Thickness in field units, where the diameter is 2. For diameter 100 and thickness 10, t is
    // 0.2 and the ring spans radii 0.8 to 1. The upper clamp stops at a filled disc.
    const float t =
        std::clamp(static_cast<float>(thickness) / static_cast<float>(diameter), 0.0f, 0.5f) * 2.0f;
    return PaintShape("ring", diameter,
                      [t](vec2 p) { return std::abs(glm::length(p) - (1.0f - t * 0.5f)) - t * 0.5f; });
}

engine::SpritePtr MakeGlowDot(int diameter) {
    diameter = std::max(diameter, 1);
    const float half = static_cast<float>(diameter) * 0.5f;
    return NewSprite("glow", diameter, diameter, [half](int x, int y, uint8_t* px) {
        const vec2 p((static_cast<float>(x) + 0.5f - half) / half,
                     (static_cast<float>(y) + 0.5f - half) / half);
        // Capped at 1 so the corners beyond the circle get alpha 0; uncapped, the squared factor
        // would rise again there. Halfway out, r2 is 0.25 and the alpha byte is 99.
        const float r2 = std::min(glm::dot(p, p), 1.0f);
        px[3] = ToByte((1.0f - r2) * (1.0f - r2) * std::exp(-1.5f * r2));
    });
}

engine::SpritePtr MakeGradientBar(int width, int height, glm::vec4 from, glm::vec4 to, int radius,
                                  bool vertical) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    auto sprite = NewSprite(
        "gradient_bar", width, height,
        [width, height, from, to, radius, vertical](int x, int y, uint8_t* px) {
            // A vertical bar has `from` at the bottom and `to` at the top, since row 0 is the top.
            // Pixel centres are sampled, so neither end colour is reached exactly.
            const float t = vertical ? 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)
                                     : (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const glm::vec4 c = glm::mix(from, to, t);
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            // Coverage scales the gradient's own alpha, so translucent colours stay translucent;
            // the colour channels are not multiplied by alpha.
            px[3] = ToByte(c.a * Coverage(PixelPanel(x, y, width, height, static_cast<float>(radius))));
        });
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = radius;
    return sprite;
}

engine::SpritePtr MakeHatch(int width, int height, float period) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Keeps the divisor of fmod above zero and each stripe at least about 0.7 pixels wide.
    period = std::max(period, 2.0f);
    return NewSprite("hatch", width, height, [period](int x, int y, uint8_t* px) {
        // Distance across the stripes, in pixels, from the middle of the nearest one.
        const float u = std::fmod(static_cast<float>(x + y) * 0.7071f, period * 0.7071f);
        // `period` is measured along a row; across the stripes it is 0.7071 times that, half of it
        // painted. With period 8, x + y = 4 gives u = 2.83 and d = -1.41, full alpha; x + y = 0
        // gives d = 1.41, transparent; x + y = 2 lies on the edge at about half.
        const float d = std::abs(u - period * 0.35355f) - period * 0.17678f;
        px[3] = ToByte(Coverage(d));
    });
}

engine::SpritePtr MakeIcon(IconKind kind, int size) {
    return PaintShape(IconName(kind), size, [kind](vec2 p) { return IconField(kind, p); });
}

engine::SpritePtr MakeSymbol(SymbolKind kind, int size) {
    return PaintShape(SymbolName(kind), size, [kind](vec2 p) { return SymbolField(kind, p); });
}

std::vector<engine::SpritePtr> MakeIcons(int size) {
    std::vector<engine::SpritePtr> out;
    // The result is indexed by the kind's value, which relies on the enum running from 0 without
    // gaps.
    for (int i = 0; i < kIconKindCount; ++i) out.push_back(MakeIcon(static_cast<IconKind>(i), size));
    return out;
}

std::vector<engine::SpritePtr> MakeSymbols(int size) {
    std::vector<engine::SpritePtr> out;
    for (int i = 0; i < kSymbolKindCount; ++i) out.push_back(MakeSymbol(static_cast<SymbolKind>(i), size));
    return out;
}

}  // namespace game::content
