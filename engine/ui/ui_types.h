#pragma once
// Small value types shared by the UI widgets, the draw list and the renderer.
//   UiRect r{10, 20, 100, 40};          // x, y = bottom-left corner in screen pixels, y up
//   if (r.Contains(Input::mousePosition())) ...
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Axis-aligned rectangle; origin bottom-left, y up (the same space as Input and Screen).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the top/right edge so two touching widgets never both claim a point.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

// Where text sits inside its rectangle (and, for world text, around its anchor point).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 = left/upper, 1 = centre, 2 = right/lower.
inline int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace engine
