#pragma once
// Debug lines for the current frame (or for a duration), drawn by the windowed renderer and
// ignored headless. Game code adds them; the renderer reads Lines() and the loop expires them.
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
    // Drops lines whose time is over; called once per frame after drawing.
    static void Expire();
    static void Clear();
};

}  // namespace engine
