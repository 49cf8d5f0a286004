#pragma once
// Internal: the render module's frame hooks (particle simulation before rendering, debug line
// expiry at the end of the frame), registered on first use and again after a test reset.
namespace engine {

class RenderHooks {
public:
    static void Ensure();
};

}  // namespace engine
