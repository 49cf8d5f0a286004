#pragma once
// A light source. The forward renderer lights with the first directional light plus the
// RenderSettings ambient colour; point lights are passed on for renderers that use them.
//   auto* sun = obj->AddComponent<Light>();
//   sun->type = LightType::Directional; sun->intensity = 1.2f;   // shines along Forward()
//   obj->transform()->SetEulerAngles({50, -30, 0});
// A light counts while its component is enabled and its object active.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec3 color{1, 0.96f, 0.9f};
    float intensity = 1;
    float range = 10;  // point lights: no light beyond this distance

    // Lights that count this frame, in creation order.
    static std::vector<Light*> allLights();
    // Every light alive, counting or not, in creation order (no copy: for per-frame walks).
    static const std::vector<Light*>& everyLight() { return Registry(); }

private:
    static std::vector<Light*>& Registry();
};

}  // namespace engine
