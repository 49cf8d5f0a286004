/*
 * Builds the runway landing stage under section 6: the look, the ground, the scenery, the shuttle
 * with its camera, and a caption below the HUD. Nothing here flies the shuttle; its object, flame
 * and smoke are handed over through the GameController's shuttleScene9, flameScene9 and trails,
 * and LandingCamera follows wherever the shuttle goes. Heights hang off kGroundY and the runway's
 * markings and lights off kRunwayStart and kRunwayEnd, so these shift together when a constant
 * changes.
 */
#include "game/scenes/level/landing_section.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/content/mesh_builder.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/return_props.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/responsive_layout.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;
using props::Paint;
using props::Part;

// The glide starts 130 up and levels off at 15 (the stage's rule); the wheels then touch the
// runway. The runway runs along +x past 3000, where the shuttle comes to rest.
constexpr glm::vec3 kShuttleStart{0, 130, 0};
// The shuttle's origin levels off at 15 with its wheels 1.25 lower, which puts the runway surface
// at 13.75.
constexpr float kGroundY = 15 - 1.25f;
constexpr float kRunwayStart = 250, kRunwayEnd = 3400, kRunwayWidth = 46;
constexpr glm::vec3 kCameraOffset{-24, 5, 21};  // behind, above and to the side of the shuttle
constexpr glm::vec3 kLookAhead{9, -1, 0};       // a little of the runway ahead
// A tall screen is narrow: the camera stands farther back and looks nearly at the shuttle.
constexpr glm::vec3 kCameraOffsetTall{-30, 6, 27};
constexpr glm::vec3 kLookAheadTall{3, -1, 0};
constexpr float kFollowRate = 6;  // how fast the camera's height catches up with the glide

// Paces the shuttle from the side, easing toward its offset so the touchdown reads.
class LandingCamera : public engine::Component {
public:
    engine::Ref<SceneObject> target;

protected:
    void OnLateUpdate() override {
        SceneObject* t = target.Get();
        if (!t) return;
        const glm::vec3 p = t->transform()->position();
        const bool tall = ui::ResponsiveLayout::IsPortrait();
        const glm::vec3 want = p + (tall ? kCameraOffsetTall : kCameraOffset);
        glm::vec3 at = transform()->position();
        // The first update after enabling jumps straight to the offset; later ones ease the height
        // only.
        if (!placed_) at = want;
        at.x = want.x;  // never falls behind along the runway
        // Closes a share of the height gap per frame: at 60 frames a second 6 / 60, a tenth. The
        // cap at 1 makes a frame longer than 1/6 s land on the wanted height instead of
        // overshooting it.
        at.y += (want.y - at.y) * std::min(1.0f, kFollowRate * engine::Time::deltaTime());
        at.z = want.z;
        // This floor of 15.75 is a world height, while the runway is built below the section root,
        // so the two agree only while that root stays at height 0.
        at.y = std::max(at.y, kGroundY + 2);
        placed_ = true;
        transform()->SetPosition(at);
        transform()->LookAt(p + (tall ? kLookAheadTall : kLookAhead));
    }
    // Without this reset, showing the section again would ease from the height where the last run
    // left the camera.
    void OnEnable() override { placed_ = false; }

private:
    bool placed_ = false;
};

// The surfaces are layered so that none share a plane and flicker: the grass lies 0.06 below
// kGroundY, the top of the asphalt is level with it, and the paint rises 0.02 above.
void BuildGround(Transform* root) {
    const auto box = content::MakeBox();
    const float length = kRunwayEnd - kRunwayStart;
    const float mid = (kRunwayStart + kRunwayEnd) / 2;
    Part("Grass", root, content::MakePlane({1, 1}), Paint("Grass", {0.32f, 0.50f, 0.24f, 1}),
         {mid, kGroundY - 0.06f, 0}, {9000, 1, 4000});
    Part("Runway", root, box, Paint("Asphalt", {0.20f, 0.21f, 0.23f, 1}), {mid, kGroundY - 0.05f, 0},
         {length, 0.1f, kRunwayWidth});
    const MaterialPtr paint = Paint("RunwayPaint", {0.95f, 0.95f, 0.92f, 1}, {0.2f, 0.2f, 0.2f});
    // Gives 44 dashes, centred from x = 310 to 3320, each 30 long with gaps of 40.
    for (float x = kRunwayStart + 60; x < kRunwayEnd - 40; x += 70)
        Part("CentreLine", root, box, paint, {x, kGroundY + 0.01f, 0}, {30, 0.02f, 0.9f});
    for (float side : {-1.0f, 1.0f}) {
        Part("EdgeLine", root, box, paint, {mid, kGroundY + 0.01f, side * (kRunwayWidth / 2 - 1.5f)},
             {length, 0.02f, 0.6f});
        // Stripe centres run from 4 to 20 on each side; the outermost ends at 20.8, just short of
        // the edge line, which begins at 21.2.
        for (int i = 0; i < 6; ++i)
            Part("Threshold", root, box, paint,
                 {kRunwayStart + 20, kGroundY + 0.01f, side * (4.0f + 3.2f * i)}, {28, 0.02f, 1.6f});
    }
    // Aiming-point blocks and touchdown-zone bars, where the wheels meet the runway.
    std::vector<content::MeshPart> marks;
    // Collects boxes for one merged mesh instead of creating an object per mark. The scale applies
    // before the translation, so the position is not stretched by the size.
    auto mark = [&](float x, float z, glm::vec3 size) {
        marks.push_back(
            {.mesh = box,
             .transform = glm::scale(glm::translate(glm::mat4(1), {x, kGroundY + 0.01f, z}), size)});
    };
    for (float side : {-1.0f, 1.0f}) {
        mark(kRunwayStart + 160, side * 7, {45, 0.02f, 3.5f});
        // The integer division row / 2 gives three bars a side in rows 0 and 1 and two in row 2,
        // at x = 550, 700 and 850.
        for (int row = 0; row < 3; ++row)
            for (int bar = 0; bar < 3 - row / 2; ++bar)
                mark(kRunwayStart + 300 + 150.0f * row, side * (4.5f + 2.2f * bar), {22, 0.02f, 1.2f});
    }
    Part("TouchdownMarks", root, content::MergeMeshes(marks, "touchdownMarks"), paint, glm::vec3(0));

    // Edge lights on short posts along both sides, green across the threshold and red at the end.
    const auto post = content::MakeBox({0.25f, 0.6f, 0.25f});
    const auto head = content::MakeBox({1.1f, 0.3f, 0.6f});
    std::vector<content::MeshPart> posts, edgeHeads, greenHeads, redHeads;
    // Posts share one list, while heads go to the caller's list, because each light colour has its
    // own material and so its own merged mesh. The head starts at 0.55, slightly inside the 0.6
    // high post, which leaves no gap.
    auto light = [&](std::vector<content::MeshPart>& heads, float x, float z) {
        posts.push_back({.mesh = post, .transform = glm::translate(glm::mat4(1), {x, kGroundY + 0.3f, z})});
        heads.push_back({.mesh = head, .transform = glm::translate(glm::mat4(1), {x, kGroundY + 0.7f, z})});
    };
    // Stops at x = 3350, which makes 63 pairs, standing 2 units outside the asphalt.
    for (float x = kRunwayStart; x < kRunwayEnd; x += 50)
        for (float side : {-1.0f, 1.0f}) light(edgeHeads, x, side * (kRunwayWidth / 2 + 2));
    // Places 11 lights across each end, from z = -21 to 19, 3 units beyond the asphalt.
    for (float z = -kRunwayWidth / 2 + 2; z <= kRunwayWidth / 2 - 2; z += 4) {
        light(greenHeads, kRunwayStart - 3, z);
        light(redHeads, kRunwayEnd + 3, z);
    }
    Part("LightPosts", root, content::MergeMeshes(posts, "lightPosts"),
         Paint("LightPost", {0.25f, 0.26f, 0.28f, 1}), glm::vec3(0));
    Part("EdgeLights", root, content::MergeMeshes(edgeHeads, "edgeLights"),
         Paint("EdgeLight", {1, 0.95f, 0.8f, 1}, {0.9f, 0.85f, 0.6f}), glm::vec3(0));
    Part("ThresholdLights", root, content::MergeMeshes(greenHeads, "thresholdLights"),
         Paint("ThresholdLight", {0.3f, 1, 0.45f, 1}, {0.2f, 0.85f, 0.35f}), glm::vec3(0));
    Part("EndLights", root, content::MergeMeshes(redHeads, "endLights"),
         Paint("EndLight", {1, 0.3f, 0.25f, 1}, {0.9f, 0.15f, 0.1f}), glm::vec3(0));
}

void BuildSurroundings(Transform* root) {
    const MaterialPtr concrete = Paint("Concrete", {0.72f, 0.72f, 0.70f, 1});
    const MaterialPtr glass = Paint("TowerGlass", {0.25f, 0.45f, 0.6f, 1}, {0.05f, 0.12f, 0.18f});
    const MaterialPtr roof = Paint("HangarRoof", {0.55f, 0.58f, 0.62f, 1});
    Part("Tower", root, content::MakeCylinder(3, 36, 16), concrete, {1500, kGroundY + 18, -120});
    // The cab spans 35.5 to 40.5 above the ground, so it overlaps the 36 high shaft; changing one
    // height means moving the parts above it.
    Part("TowerCab", root, content::MakeCylinder(6, 5, 16), glass, {1500, kGroundY + 38, -120});
    Part("TowerTop", root, content::MakeCone(6.5f, 2, 2.5f, 16), roof, {1500, kGroundY + 41.7f, -120});
    for (int i = 0; i < 3; ++i) {
        const float x = 1650 + 90.0f * i;
        Part("Hangar", root, content::MakeBox(), concrete, {x, kGroundY + 12, -150}, {70, 24, 50});
        // The 90 degree roll lays the cylinder along x: 70 becomes its length, matching the
        // hangar, 25 its vertical radius and 35 its radius in z. Its centre sits at the top of the
        // walls, so the upper half forms the arch.
        Part("HangarRoof", root, content::MakeCylinder(1, 1, 24), roof, {x, kGroundY + 24, -150},
             {25, 70, 35}, {0, 0, 90});
    }
    // Low hills and trees along both sides of the field.
    const MaterialPtr hill = Paint("Hill", {0.36f, 0.48f, 0.30f, 1});
    const MaterialPtr tree = Paint("Tree", {0.18f, 0.38f, 0.18f, 1});
    const auto dome = content::MakeSphere(1, 20, 10);
    const auto cone = content::MakeCone(1, 0, 1, 10);
    for (int i = 0; i < 24; ++i) {
        const float x = -400 + 200.0f * i;
        const float side = (i % 2) ? 1.0f : -1.0f;
        const float z = side * (420 + 200 * engine::Random::Value());
        // The centre is sunk by 20, so a dome of radius 60 shows 40 above the ground.
        Part("Hill", root, dome, hill, {x, kGroundY - 20, z}, {180 + 80 * engine::Random::Value(), 60, 140});
    }
    for (int i = 0; i < 80; ++i) {
        const float x = -200 + 45.0f * i;
        const float side = (i % 2) ? 1.0f : -1.0f;
        // The base distance of 70 keeps trees well clear of the runway, whose half width is 23.
        const float z = side * (70 + 90 * engine::Random::Value());
        const float h = 9 + 6 * engine::Random::Value();
        Part("Tree", root, cone, tree, {x, kGroundY + h / 2, z}, {h * 0.35f, h, h * 0.35f});
    }
}

void BuildShuttle(GameController& gc, Transform* root) {
    auto* shuttle = SceneObject::Create("LandingShuttle", root);
    shuttle->transform()->SetLocalPosition(kShuttleStart);
    auto* model = props::ShuttleModel("Model", shuttle->transform(), true);
    model->transform()->SetLocalEulerAngles({4, -90, 0});  // nose along +x, a touch up
    gc.shuttleScene9 = shuttle;
    // Attached to the turned model, whose local +z points backward along the runway, so the flame
    // leaves from the tail.
    gc.flameScene9 = props::Plume("Flame", model->transform(), {0, 0.4f, 3.5f}, {0, 0, 1},
                                  {.lifetime = 0.5f,
                                   .rate = 60,
                                   .speed = 8,
                                   .size = 0.7f,
                                   .endScale = 2.5f,
                                   .start = {0.8f, 0.88f, 1, 1},
                                   .end = {0.4f, 0.5f, 1, 0}});
    // Attached to the shuttle rather than the model, so these offsets escape the model's turn: -x
    // is behind, and y = -1.2 is just above the wheels' contact height.
    auto* trails = SceneObject::Create("Trails", shuttle->transform());
    for (float side : {-1.0f, 1.0f})
        props::Plume("Smoke", trails->transform(), {-1.0f, -1.2f, side * 1.0f}, {-1, 0.3f, 0},
                     // Many faint puffs that swell as they fade: a haze, not a trail of balls.
                     {.lifetime = 2.2f,
                      .rate = 110,
                      .speed = 3,
                      .size = 0.9f,
                      .endScale = 6,
                      .angle = 25,
                      .radius = 0.4f,
                      .start = {0.9f, 0.9f, 0.92f, 0.4f},
                      .end = {0.8f, 0.8f, 0.82f, 0}});
    // Starts hidden, so there is no smoke until the object reached through gc.trails is activated.
    trails->SetActive(false);
    gc.trails = trails;

    auto* cam = props::SectionCamera("LandingCamera", root, 50, 4000);
    // Only a starting pose with the wide-screen offset; LandingCamera replaces it on its first
    // update, also for a tall screen.
    cam->transform()->SetPosition(kShuttleStart + kCameraOffset);
    cam->transform()->LookAt(kShuttleStart + kLookAhead);
    cam->gameObject()->AddComponent<LandingCamera>()->target = shuttle;
}

SectionLook::Look LandingLook() {
    SectionLook::Look l = SectionLook::Daylight();
    // Overrides only the daylight fog range. Seen from the start of the glide, the runway's far
    // end at 3400 lies beyond the fog's end.
    l.fogStart = 300;
    l.fogEnd = 2600;
    return l;
}

}  // namespace

// Uses ctx.controller and the HUD root without a null check, so the controller, section 6 and the
// mission HUD must exist before this call.
void BuildLandingSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    SceneObject* section = ctx.sections[6];
    section->AddComponent<SectionLook>()->look = LandingLook();
    BuildGround(section->transform());
    BuildSurroundings(section->transform());
    BuildShuttle(gc, section->transform());
    // The caption waits, invisible, until the glide begins and goes at the touchdown: the glide
    // from 130 units down to the runway at 50 a second takes 2.3 s.
    HintDesc caption{
        .name = "LandingHint", .key = "hint_landing", .untilState = stage::kLanding, .anchor = {0.5f, 0.8f}};
    engine::SceneObject* hint = MakeStageHint(MissionHudRoot(ctx)->transform(), caption);
    // With fromState equal to untilState, the caption is confined to the landing stage.
    hint->GetComponent<StageHint>()->fromState = stage::kLanding;
    // The descent takes (130 - 15) / 50 = 2.3 s, so this leaves 0.3 s to spare; adjust it if the
    // glide's height or speed changes.
    hint->GetComponent<StageHint>()->maxSeconds = 2.6f;
    hint->SetActive(true);
}

}  // namespace game
