#pragma once
// Debug lines for the current frame (or for a duration), drawn by the windowed renderer and
// ignored headless. Game code adds them; the renderer reads Lines() (or RenderFrame::debugLines).
// Once anything has been added, an EndFrame hook expires them every frame, headless too.
//   DebugLines::Add(a, b, {1, 0, 0, 1});          // this frame only
//   DebugLines::Add(a, b, {0, 1, 0, 1}, 2.0f);    // two seconds of game time
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class DebugLines {
public:
    struct Line {
        glm::vec3 from, to;
        glm::vec4 color;
        double expires;  // game time; a line with zero duration lives for one frame
    };
    static void Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color, float duration = 0);
    static const std::vector<Line>& Lines();
    // Drops lines whose time is over; the EndFrame hook calls it after drawing.
    static void Expire();
    static void Clear();
};

}  // namespace engine
