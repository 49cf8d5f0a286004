#pragma once
// Shared pieces of the return sections (docking, rescue, re-entry, landing): solid parts made of
// the content meshes, emissive paints, particle plumes, the section cameras and the shuttle
// model that appears in three of them.
//   auto* hull = props::Part("Hull", root, content::MakeCylinder(2.5f, 30), props::Paint("Hull", kWhite),
//                            {0, 0, -3}, glm::vec3(1), {90, 0, 0});
//   auto* cam = props::SectionCamera("DockingCamera", root, 45);
#include <glm/glm.hpp>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class Camera;
class MeshRenderer;
class ParticleEmitter;
class SceneObject;
class Transform;
}  // namespace engine

namespace game::props {

// A mesh part below `parent` at a local pose.
engine::MeshRenderer* Part(const std::string& name, engine::Transform* parent, engine::MeshPtr mesh,
                           const engine::MaterialPtr& material, glm::vec3 pos, glm::vec3 scale = glm::vec3(1),
                           glm::vec3 euler = glm::vec3(0));
// A lit paint; with emission it glows in the dark.
engine::MaterialPtr Paint(const std::string& name, glm::vec4 color, glm::vec3 emission = glm::vec3(0));
// An unlit, see-through colour (glows, halos, exhaust).
engine::MaterialPtr Halo(const std::string& name, glm::vec4 color);

struct PlumeDesc {
    float lifetime = 0.5f;
    float rate = 40;
    float speed = 6;
    float size = 0.6f;
    float endScale = 2.5f;
    float angle = 10;
    float radius = 0.2f;
    glm::vec4 start{1.0f, 0.75f, 0.3f, 1};
    glm::vec4 end{0.8f, 0.2f, 0.05f, 0};
    bool world = true;  // particles stay where they were emitted
};
// An emitter below `parent` whose cone opens along `direction` (local to the parent).
engine::ParticleEmitter* Plume(const std::string& name, engine::Transform* parent, glm::vec3 pos,
                               glm::vec3 direction, const PlumeDesc& desc);

// A section's own camera: tagged as the main camera and drawn over the level's pad camera.
engine::Camera* SectionCamera(const std::string& name, engine::Transform* parent, float fov,
                              float farClip = 3000);

// Engine nozzle positions of the shuttle model, local to it (its nose points along -z).
inline constexpr glm::vec3 kShuttleNozzles[3] = {
    {-0.55f, 0.15f, 3.3f}, {0.55f, 0.15f, 3.3f}, {0, 0.75f, 3.3f}};
// The winged shuttle: about 7 units long, nose along -z, belly at y = -0.9, wheels at y = -1.25.
engine::SceneObject* ShuttleModel(const std::string& name, engine::Transform* parent, bool gearDown = false);

}  // namespace game::props
