/*
 * Holds one list of lines shared by the whole program, each stamped with the game time at which it
 * ends. Add appends to it, readers get it by reference, and Expire removes what is over.
 */
#include "engine/render/debug_lines.h"

#include "engine/core/time.h"
#include "engine/render/render_hooks.h"

namespace engine {
namespace {
std::vector<DebugLines::Line> lines;
constexpr size_t kMaxLines = 65536;  // a runaway caller must not grow memory without end
}  // namespace

void DebugLines::Add(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color, float duration) {
    RenderHooks::Ensure();
    if (lines.size() >= kMaxLines) return;
    // A zero or negative duration ends at the current time, and the <= in Expire then drops it.
    lines.push_back({from, to, color, Time::timeAsDouble() + (duration > 0 ? duration : 0)});
}

const std::vector<DebugLines::Line>& DebugLines::Lines() { return lines; }

void DebugLines::Expire() {
    const double now = Time::timeAsDouble();
    std::erase_if(lines, [now](const Line& l) { return l.expires <= now; });
}

void DebugLines::Clear() { lines.clear(); }

}  // namespace engine
