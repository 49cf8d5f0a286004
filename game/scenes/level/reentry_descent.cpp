#include "game/scenes/level/reentry_descent.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <random>
#include <string>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "game/content/mesh_builder.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/return_props.h"

namespace game {
namespace {

constexpr float kStartAltitude = 420;
constexpr float kEndAltitude = 75;
constexpr float kCloudHeight = 10;  // above the ground; the shuttle stays well above it
constexpr int kClouds = 34;
constexpr glm::vec3 kSkySpace{0.01f, 0.01f, 0.06f};
constexpr glm::vec3 kSkyAir{0.13f, 0.27f, 0.56f};
constexpr float kTwoPi = 6.2831853f;

// Ocean, land and ice by a smooth pattern over the unit sphere, so the globe reads as the Earth
// from far off and its coasts show the speed when it is near.
engine::MeshPtr GlobeMesh() {
    auto mesh = content::MakeSphere(1, 96, 48);
    mesh->colors.resize(mesh->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const glm::vec3 p = mesh->positions[i];
        const float n =
            std::sin(p.x * 6.1f + 0.3f) * std::sin(p.y * 4.3f + 2.1f) * std::sin(p.z * 7.7f + 0.9f) +
            0.35f * std::sin(p.z * 17.0f + p.x * 11.0f);
        glm::vec4 c{0.12f, 0.34f, 0.68f, 1};                  // ocean
        if (n > 0.12f) c = {0.30f, 0.52f, 0.26f, 1};          // land
        if (n > 0.42f) c = {0.62f, 0.55f, 0.36f, 1};          // desert and hills
        if (std::abs(p.x) > 0.86f) c = {0.92f, 0.95f, 1, 1};  // ice at the poles, beside the way
        mesh->colors[i] = c;
    }
    return mesh;
}

// A low cloud: a few flattened puffs side by side, lying on the ground below.
void AddCloud(engine::Transform* earth, const engine::MeshPtr& puff, const engine::MaterialPtr& white,
              std::mt19937& rng, float along, float across) {
    std::uniform_real_distribution<float> u(0, 1);
    const float r = std::sqrt(std::pow(ReentryDescent::kEarthRadius + kCloudHeight, 2.0f) - across * across);
    auto* cloud = engine::SceneObject::Create("Cloud", earth);
    cloud->transform()->SetLocalPosition({across, r * std::cos(along), -r * std::sin(along)});
    cloud->transform()->SetLocalEulerAngles({-glm::degrees(along), 360 * u(rng), 0});
    const float size = 14 + 22 * u(rng);
    const int puffs = 2 + static_cast<int>(3 * u(rng));
    for (int i = 0; i < puffs; ++i) {
        const float w = size * (0.55f + 0.45f * u(rng));
        props::Part("Puff", cloud->transform(), puff, white,
                    {(static_cast<float>(i) - 0.5f * static_cast<float>(puffs - 1)) * size * 0.6f, 2 * u(rng),
                     (u(rng) - 0.5f) * size * 0.4f},
                    {w, w * 0.11f, w * 0.62f});
    }
}

}  // namespace

float ReentryDescent::Altitude(float progress) {
    const float left = 1 - std::clamp(progress, 0.0f, 1.0f);
    return kEndAltitude + (kStartAltitude - kEndAltitude) * left * left;
}

engine::SceneObject* ReentryDescent::BuildEarth(engine::Transform* parent) {
    auto* earth = engine::SceneObject::Create("Earth", parent);
    earth->transform()->SetLocalPosition({0, -kEarthRadius - kStartAltitude, 0});
    props::Part("Ground", earth->transform(), GlobeMesh(), engine::Material::Create("Globe", {1, 1, 1, 1}),
                glm::vec3(0), glm::vec3(kEarthRadius));
    props::Part("Air", earth->transform(), content::MakeSphere(1, 64, 32),
                props::Halo("EarthAir", {1, 0.55f, 0.3f, 0.18f}), glm::vec3(0), glm::vec3(kEarthRadius + 30));
    // The clouds lie along the great circle the shuttle flies over (the globe turns about x), a
    // fixed pattern so every run looks the same and no game draw is used.
    const engine::MeshPtr puff = content::MakeSphere(1, 14, 8);
    const engine::MaterialPtr white = props::Halo("Cloud", {1, 1, 1, 0.78f});
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> u(0, 1);
    for (int i = 0; i < kClouds; ++i) {
        const float along = -0.02f + 0.9f * static_cast<float>(i) / kClouds + 0.015f * u(rng);
        const float side = u(rng) < 0.5f ? -1.0f : 1.0f;
        AddCloud(earth->transform(), puff, white, rng, along, side * (25 + 380 * u(rng) * u(rng)));
    }
    return earth;
}

void ReentryDescent::OnEnable() {
    progress_ = 0;
    swaySeconds_ = 0;
    if (shuttle) startZ_ = shuttle->transform()->position().z;
}

void ReentryDescent::OnLateUpdate() {
    GameController* gc = GameController::instance.Get();
    if (!gc || !shuttle || !earth) return;
    // After the re-entry itself the picture holds while the screen fades.
    if (gc->state < stage::kReentrySetUp || gc->state > stage::kReentry) return;
    if (gc->state == stage::kReentry && gc->timeScene8 > 0)
        progress_ = std::clamp(1 - gc->timer / gc->timeScene8, 0.0f, 1.0f);

    // The globe stays under the shuttle at the height of the descent and turns by the way flown,
    // so the ground passes beneath as fast as the shuttle goes.
    const glm::vec3 at = shuttle->transform()->position();
    engine::Transform* globe = earth->transform();
    globe->SetPosition({at.x, at.y - kEarthRadius - Altitude(progress_), at.z});
    globe->SetLocalEulerAngles({glm::degrees((startZ_ - at.z) / kEarthRadius), 0, 0});

    const float air = progress_ * progress_ * (3 - 2 * progress_);
    engine::RenderSettings::skyTopColor = kSkySpace + (kSkyAir - kSkySpace) * air;
    engine::RenderSettings::stars = progress_ < 0.6f;

    // The camera drifts from side to side and up and down behind the shuttle, easing in after
    // the set-up; on a tall screen it stays farther back, so the wings fit across it.
    engine::Transform* cam = camera ? camera->transform() : nullptr;
    if (!cam) return;
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    const float tall = std::clamp((1 - aspect) / (1 - 9.0f / 16), 0.0f, 1.0f);
    if (gc->state != stage::kReentrySetUp) swaySeconds_ += engine::Time::deltaTime();
    const float ease = std::min(1.0f, swaySeconds_ / 4);
    const glm::vec3 sway{(3.2f - 2 * tall) * std::sin(kTwoPi * swaySeconds_ / 23),
                         0.9f * std::sin(kTwoPi * swaySeconds_ / 17 + 0.6f) + 0.9f * air, -1.5f * air};
    cam->SetLocalPosition(tall * glm::vec3(0, 2.2f, 9) + ease * sway);
    cam->LookAt(shuttle->transform()->TransformPoint(cameraAim));
}

}  // namespace game
