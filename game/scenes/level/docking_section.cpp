/*
 * Builds the docking stage: a station with a port and a hangar below, the capsule, the camera
 * poses, the Earth and the cross-hair with its hints. BuildDockingSection() reads the settings and
 * runs the builders, which hang their pieces under the section's root or the mission HUD and hand
 * the GameController those it needs. The port must come before the HUD, because the cross-hair
 * takes its light from gc.pointLight. At run time two small components read that light each late
 * update and colour the port's lamp and the cross-hair alike.
 */
#include "game/scenes/level/docking_section.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/content/mesh_builder.h"
#include "game/content/sprite_painter.h"
#include "game/mission/game_controller.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/level/return_props.h"
#include "game/scenes/level/section_look.h"
#include "game/scenes/responsive_pose.h"
#include "game/scenes/ui_kit.h"

namespace game {
namespace {

using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;
using props::Paint;
using props::Part;

// Poses. The station's axis is z; its docking port faces +z and ends at z = 14.3, where the
// docked capsule's nose sits (the capsule's origin docks at z = 15.8). The docking view looks
// back along the axis from 19.7 units out; the hangar hangs below, its doors facing -z.
constexpr float kPortFace = 14.3f;
// The origin starts 62.2 units of z away from its docked place (78 - 15.8) and off the axis by 6
// in x and 3 in y, so the approach has to centre the capsule as well as bring it in.
constexpr glm::vec3 kCapsuleStart{6, 3, 78};
constexpr glm::vec3 kStartView{18, 7, 96};
constexpr glm::vec3 kStartLookAt{0, -4, 18};
// On the axis itself: looking along -z from here, the port falls in the middle of the picture,
// where BuildHud() puts the cross-hair.
constexpr glm::vec3 kDockingView{0, 0, 34};
constexpr glm::vec3 kDockedView{9, 4, 28};       // beside the port: the capsule, its nose and the port
constexpr glm::vec3 kDockedViewTall{14, 6, 40};  // farther out on a narrow screen
constexpr glm::vec3 kDockedLookAt{0, 0, 15.2f};
// Seven units outside the open mouth of the bay at z = 2, looking in past the shuttle toward the
// doors.
constexpr glm::vec3 kHangarView{4, -26, 9};
constexpr glm::vec3 kHangarLookAt{0, -29.5f, -12};
constexpr glm::vec3 kShuttleParked{0, -28, -8};
constexpr float kHangarY = -28.5f;  // centre height of the bay
constexpr float kDoorZ = -20;       // the door wall
constexpr float kDoorHalfWidth = 5;
// A leaf points along its local -z, so at 100 degrees its tip lies 5 * sin(100) = 4.92 units in
// from the hinge at x = 5. That leaves 0.08 to the centre line, with the tip about 0.87 inside the
// bay.
constexpr float kDoorsClosed = 100;  // degrees about y; the doors open toward 0
constexpr glm::vec3 kLampPosition{1.7f, 1.7f, kPortFace + 0.1f};

// Shows the indicator light on the port: bright in its colour while the light is on, dim in it
// while it is off (the renderer lights with the sun only, so the lamp carries the look).
class IndicatorLamp : public engine::Component {
public:
    engine::Ref<engine::Light> light;
    engine::Ref<engine::MeshRenderer> bulb, halo;

protected:
    void OnLateUpdate() override {
        engine::Light* l = light.Get();
        // All three are dereferenced below without another check, so a lamp that is not fully
        // wired is left as it is.
        if (!l || !bulb || !halo) return;
        const bool on = l->isActiveAndEnabled();
        // Off is a dim glow of the same colour, never grey: a blinking red reads as red throughout.
        bulb->material()->emission = l->color * (on ? 1.4f : 0.25f);
        // With the green light {0, 1, 0} the bulb is pure green when on and {0.06, 0.41, 0.06}
        // when off; the added 0.06 keeps the dark bulb from going black in the channels the light
        // lacks.
        bulb->material()->color =
            on ? glm::vec4(l->color, 1) : glm::vec4(l->color * 0.35f + glm::vec3(0.06f), 1);
        halo->material()->color = glm::vec4(l->color, on ? 0.45f : 0.08f);
    }
};

// Tints the cross-hair with the indicator light, so the verdict shows where the player looks.
class AimTint : public engine::Component {
public:
    engine::Ref<engine::Light> light;
    engine::Ref<engine::Image> ring, dot;

protected:
    void OnLateUpdate() override {
        engine::Light* l = light.Get();
        // Without a light the cross-hair keeps its last colours. The ring and the dot are tested
        // one by one below, so either may be missing.
        if (!l) return;
        const bool on = l->isActiveAndEnabled();
        // Mixing in some white keeps the colour readable over the scene, and the factors add up to
        // at most 1 for light channels up to 1: green gives {0.2, 1, 0.2} when on, and {0.12,
        // 0.67, 0.12} at three quarters opacity when off.
        const glm::vec4 c = on ? glm::vec4(l->color * 0.8f + glm::vec3(0.2f), 1)
                               : glm::vec4(l->color * 0.55f + glm::vec3(0.12f), 0.75f);
        if (ring) ring->color = c;
        if (dot) dot->color = c;
    }
};

// One set of materials, made once in BuildDockingSection() and passed to the body, the port and
// the hangar, so that pieces of one colour start from the same material. The capsule and the Earth
// make their own.
struct Paints {
    MaterialPtr hull = Paint("StationHull", {0.86f, 0.87f, 0.89f, 1});
    MaterialPtr foil = Paint("StationFoil", {0.88f, 0.68f, 0.26f, 1}, {0.08f, 0.05f, 0});
    MaterialPtr panel = Paint("SolarCells", {0.10f, 0.18f, 0.48f, 1}, {0.02f, 0.05f, 0.16f});
    MaterialPtr frame = Paint("Truss", {0.55f, 0.56f, 0.60f, 1});
    MaterialPtr dark = Paint("Dark", {0.16f, 0.16f, 0.19f, 1});
    MaterialPtr marker = Paint("PortMarker", {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f});
    MaterialPtr bayLight = Paint("BayLight", {1, 0.95f, 0.8f, 1}, {0.9f, 0.85f, 0.7f});
    MaterialPtr guide = Paint("GuideLine", {1, 0.8f, 0.2f, 1}, {0.35f, 0.25f, 0.05f});
    MaterialPtr warnLight = Paint("DoorLamp", {1, 0.35f, 0.2f, 1}, {1, 0.3f, 0.1f});
};

// Builds the parts that never move on their own. The cylinder mesh stands along y with radius and
// height 1, so a scale gives {radius, length, radius} and a turn of 90 degrees about x lays it
// along the station's axis. The main module, 30 long around z = -3, thus runs from -18 to 12.
void BuildStationBody(Transform* st, const Paints& p) {
    const auto cyl = content::MakeCylinder(1, 1, 32);
    const auto box = content::MakeBox();
    Part("MainModule", st, cyl, p.hull, {0, 0, -3}, {2.5f, 30, 2.5f}, {90, 0, 0});
    // The rings' centre line is 0.05 outside the hull's radius of 2.5 and the tube is 0.12 thick,
    // so they sit partly sunk in the hull with no gap beneath.
    for (float z : {-12.0f, -3.0f, 6.0f})
        Part("Ring", st, content::MakeTorus(2.55f, 0.12f, 40, 8), p.frame, {0, 0, z}, glm::vec3(1),
             {90, 0, 0});
    // A radius of 2.56 against the hull's 2.5 lifts the foil clear of the surface it wraps; equal
    // radii would make the two flicker through each other.
    Part("Foil", st, cyl, p.foil, {0, 0, 9.5f}, {2.56f, 2.5f, 2.56f}, {90, 0, 0});
    // The sphere sits on the main module's rear end at z = -18 and joins it to the cross and top
    // modules, whose inner ends it hides.
    Part("Node", st, content::MakeSphere(3, 28, 16), p.hull, {0, 0, -18});
    Part("CrossModule", st, cyl, p.hull, {0, 0, -18}, {1.8f, 14, 1.8f}, {0, 0, 90});
    Part("TopModule", st, cyl, p.foil, {0, 4, -18}, {1.5f, 6, 1.5f});
    // Solar wings on a truss across the station, facing the docking view.
    Part("Truss", st, box, p.frame, {0, 0, 2}, {46, 0.45f, 0.45f});
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            // Panel centres lie at 6.5, 10.9, 15.3 and 19.7 on each side. At 4.1 wide they leave
            // 0.3 between them, start clear of the hull at 4.45 and end at 21.75, within the
            // truss's half length of 23.
            const float x = side * (6.5f + 4.4f * static_cast<float>(i));
            Part("SolarPanel", st, box, p.panel, {x, 0, 2}, {4.1f, 10, 0.08f});
            Part("PanelFrame", st, box, p.frame, {x, 0, 2}, {4.3f, 0.15f, 0.12f});
        }
    for (float side : {-1.0f, 1.0f})
        Part("Radiator", st, box, p.hull, {side * 3.5f, 3.2f, -8}, {0.08f, 3.5f, 7}, {0, 0, side * 25});
}

// The port the player centres on: a short tunnel, a ring, a cross on its face and a stand-off
// target in front of it; the indicator lamp beside it.
void BuildPort(GameController& gc, Transform* st, const Paints& p) {
    // The centre is set back by half the tunnel's length of 2.3, so the tunnel runs from z = 12,
    // where the main module ends, to the port's face. Change the length and this offset together.
    Part("PortTunnel", st, content::MakeCylinder(1.2f, 2.3f, 28), p.hull, {0, 0, kPortFace - 1.15f},
         glm::vec3(1), {90, 0, 0});
    Part("PortRing", st, content::MakeTorus(1.15f, 0.13f, 40, 10), p.dark, {0, 0, kPortFace}, glm::vec3(1),
         {90, 0, 0});
    auto* target = SceneObject::Create("DockingTarget", st);
    // The bars are 0.04 thick, so 0.02 of lift puts their backs on the port's face and not half
    // inside it.
    target->transform()->SetLocalPosition({0, 0, kPortFace + 0.02f});
    Part("CrossH", target->transform(), content::MakeBox(), p.marker, {0, 0, 0}, {1.7f, 0.1f, 0.04f});
    Part("CrossV", target->transform(), content::MakeBox(), p.marker, {0, 0, 0}, {0.1f, 1.7f, 0.04f});
    // The rod reaches from the cross to the disc 0.8 in front of it. Seen from off the axis, the
    // disc shifts against the cross; the two line up only for a viewer on the axis, which shows
    // how well the approach is centred.
    Part("StandOff", target->transform(), content::MakeCylinder(0.05f, 0.8f, 8), p.marker, {0, 0, 0.4f},
         glm::vec3(1), {90, 0, 0});
    Part("StandOffDisc", target->transform(), content::MakeCylinder(0.22f, 0.04f, 20), p.dark, {0, 0, 0.8f},
         glm::vec3(1), {90, 0, 0});

    Part("LampArm", st, content::MakeBox(), p.frame, {1.25f, 1.25f, kPortFace}, {0.12f, 1.1f, 0.12f},
         {0, 0, 45});
    auto* lamp = SceneObject::Create("IndicatorLight", st);
    lamp->transform()->SetLocalPosition(kLampPosition);
    auto* light = lamp->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = {0, 1, 0};
    light->range = 6;
    // This one light is the shared state of the indicator: the controller holds it here,
    // IndicatorLamp below follows it, and BuildHud() later hands it to AimTint.
    gc.pointLight = light;
    auto* look = lamp->AddComponent<IndicatorLamp>();
    look->light = light;
    // The dark paint is just the starting material, also used for the port's ring. IndicatorLamp
    // sets the bulb's colour and emission anew in each late update.
    look->bulb = Part("Bulb", lamp->transform(), content::MakeSphere(0.22f, 16, 10), p.dark, glm::vec3(0));
    look->halo = Part("Halo", lamp->transform(), content::MakeSphere(0.5f, 16, 10),
                      props::Halo("LampHalo", {0, 1, 0, 0.4f}), glm::vec3(0));
}

// One side wall of the bay seen from inside: bevelled plates between upright ribs, a hazard band
// along the floor and a row of lamps under the roof. `side` -1 is the left wall, whose plates face +x.
engine::MeshPtr HangarWallLining(float side) {
    // The bevelled side of the plate mesh faces +y. Turning it -90 degrees about z points it to +x
    // for the left wall, and +90 points it to -x for the right one.
    const glm::mat4 facing = glm::rotate(glm::mat4(1), glm::radians(side < 0 ? -90.0f : 90.0f), {0, 0, 1});
    // The walls in BuildHangar() are centred at 6.2 and 0.4 thick, so their inner faces are at
    // 6.0; the lining lies 0.1 inside that. Moving the walls means moving this too.
    const float x = side * 5.9f;
    const auto plate = content::MakeBevelBox({1, 1, 1}, 0.12f);
    const auto box = content::MakeBox();
    std::vector<content::MeshPart> parts;
    // Scales first and then translates, so the position is not stretched by the size.
    auto at = [](glm::vec3 p, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1), p), size); };
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 3; ++row) {
            // Plate centres start half a step inside the door wall (-20 + 1.75 = -18.25) and end
            // at -0.75. The rows lie 2.7 below, 0.4 above and 3.5 above the bay's centre height.
            const float z = -18.25f + 3.5f * column, y = kHangarY - 2.7f + 3.1f * row;
            const glm::vec4 shade =
                (row + column) % 2 ? glm::vec4(0.74f, 0.77f, 0.82f, 1) : glm::vec4(0.64f, 0.68f, 0.74f, 1);
            // The size applies before the turn, so its first number becomes the height: 2.9 high,
            // 0.2 thick and 3.3 along the bay. Against steps of 3.1 and 3.5, that leaves gaps of
            // 0.2 both ways.
            parts.push_back({.mesh = plate,
                             .transform = glm::scale(glm::translate(glm::mat4(1), {x, y, z}) * facing,
                                                     {2.9f, 0.2f, 3.3f}),
                             .color = shade});
        }
    // Six columns of plates need seven ribs, one at each border from z = -20 to 1, hence the <=
    // here.
    for (int i = 0; i <= 6; ++i) {  // ribs between the plates, and their ends on the outer skin
        parts.push_back({.mesh = box,
                         .transform = at({x + side * -0.05f, kHangarY, -20 + 3.5f * i}, {0.45f, 9.8f, 0.35f}),
                         .color = glm::vec4(0.32f, 0.34f, 0.40f, 1)});
        // The outer skin of the wall is at 6.2 + 0.2 = 6.4, and this piece spans 6.4 to 6.6, so it
        // stands on the outside as if the rib came through.
        parts.push_back({.mesh = box,
                         .transform = at({side * 6.5f, kHangarY, -20 + 3.5f * i}, {0.2f, 9.9f, 0.5f}),
                         .color = glm::vec4(0.55f, 0.56f, 0.60f, 1)});
    }
    for (int i = 0; i < 14; ++i)  // the band: yellow with dark slats
        parts.push_back(
            {.mesh = box,
             .transform = at({x + side * -0.12f, kHangarY - 4.15f, -19.25f + 1.5f * i}, {0.2f, 0.6f, 0.75f}),
             .color = i % 2 ? glm::vec4(0.15f, 0.15f, 0.17f, 1) : glm::vec4(1.0f, 0.78f, 0.15f, 1)});
    // The 18 plates, 14 rib pieces and 14 slats become one mesh for one renderer. Their colours
    // travel as vertex colours, which is why the lining's paint is plain white.
    return content::MergeMeshes(parts, side < 0 ? "HangarLiningL" : "HangarLiningR");
}

// Builds the bay, its doors and the parked shuttle. The bay object stays at the station's origin,
// so its pieces are placed in station coordinates: the floor runs from the door wall at z = -20 to
// the open mouth at z = 2, and heights count from kHangarY.
void BuildHangar(GameController& gc, Transform* st, const Paints& p) {
    const auto box = content::MakeBox();
    auto* bay = SceneObject::Create("Hangar", st);
    Transform* h = bay->transform();
    Part("Column", h, box, p.frame, {0, -13.5f, -9}, {1, 20, 1});
    Part("Floor", h, box, p.hull, {0, kHangarY - 4.7f, -9}, {12.4f, 0.4f, 22});
    Part("Roof", h, box, p.hull, {0, kHangarY + 4.7f, -9}, {12.4f, 0.4f, 22});
    Part("WallL", h, box, p.foil, {-6.2f, kHangarY, -9}, {0.4f, 9.8f, 22});
    Part("WallR", h, box, p.foil, {6.2f, kHangarY, -9}, {0.4f, 9.8f, 22});
    const MaterialPtr lined = Paint("HangarLining", {1, 1, 1, 1}, {0.06f, 0.06f, 0.07f});  // vertex colours
    for (float side : {-1.0f, 1.0f})
        Part(side < 0 ? "LiningL" : "LiningR", h, HangarWallLining(side), lined, glm::vec3(0));
    Part("Rail", h, box, p.dark, {0, kHangarY - 4.45f, -9}, {1.2f, 0.12f, 21});
    // Deck plates along the rail and guide lines that lead out through the doors.
    for (int i = 0; i < 7; ++i)
        for (float side : {-1.0f, 1.0f}) {
            Part("DeckPlate", h, box, p.frame, {side * 3.2f, kHangarY - 4.48f, -18.5f + 3.0f * i},
                 {4.4f, 0.06f, 2.7f});
            // The lines straddle the inner edge of the deck plates at x = 1. Being as thick as the
            // plates but centred 0.01 higher, they show on top of them and do not flicker.
            Part("GuideLine", h, box, p.guide, {side * 1.0f, kHangarY - 4.47f, -18.5f + 3.0f * i},
                 {0.16f, 0.06f, 1.8f});
        }
    // Roof beams across the bay, each with a lamp under it.
    for (int i = 0; i <= 6; ++i) {
        // The beams use the same z as the ribs in HangarWallLining(), so each beam meets a rib on
        // both walls. Change the two spacings together.
        const float z = -20 + 3.5f * i;
        Part("RoofBeam", h, box, p.dark, {0, kHangarY + 4.35f, z}, {12, 0.5f, 0.4f});
        for (float side : {-1.0f, 1.0f})
            Part("WallLamp", h, box, p.bayLight, {side * 5.55f, kHangarY + 3.7f, z + 1.75f},
                 {0.2f, 0.25f, 1.2f});
    }
    for (float z : {-16.0f, -9.0f, -2.0f})
        Part("BayLight", h, box, p.bayLight, {0, kHangarY + 4.15f, z}, {5, 0.08f, 0.4f});
    // The open end: a frame round the mouth of the bay.
    Part("MouthTop", h, box, p.frame, {0, kHangarY + 4.6f, 2}, {12.6f, 0.7f, 0.6f});
    Part("MouthBottom", h, box, p.frame, {0, kHangarY - 4.6f, 2}, {12.6f, 0.7f, 0.6f});
    for (float side : {-1.0f, 1.0f}) {
        Part("MouthPost", h, box, p.frame, {side * 6.2f, kHangarY, 2}, {0.7f, 9.8f, 0.6f});
        Part("DoorPost", h, box, p.frame, {side * 5.6f, kHangarY, kDoorZ}, {0.8f, 9.8f, 0.8f});
        Part("DoorLamp", h, content::MakeSphere(0.22f, 12, 8), p.warnLight,
             {side * 5.1f, kHangarY + 3.9f, kDoorZ + 0.5f});
    }
    Part("DoorLintel", h, box, p.frame, {0, kHangarY + 4.6f, kDoorZ}, {12, 0.7f, 0.8f});

    // Leaves hinged at the posts; at 100 degrees (doorR) and -100 (doorL) they meet in the middle.
    const auto leaf =
        content::MergeMeshes({{.mesh = content::MakeBox({0.3f, 9, kDoorHalfWidth}),
                               .transform = glm::translate(glm::mat4(1), {0, 0, -kDoorHalfWidth / 2})},
                              {.mesh = content::MakeBox({0.34f, 0.5f, kDoorHalfWidth * 0.9f}),
                               .transform = glm::translate(glm::mat4(1), {0, 2.5f, -kDoorHalfWidth / 2}),
                               .color = glm::vec4(0.85f, 0.2f, 0.18f, 1)}},
                             "DoorLeaf");
    // The leaf mesh runs from z = 0 to -5, which puts its hinge edge on the door object's origin.
    // Turning the object is therefore enough to swing the leaf, and at 0 degrees it points
    // straight out of the bay.
    for (float side : {1.0f, -1.0f}) {
        auto* door = SceneObject::Create(side > 0 ? "DoorR" : "DoorL", h);
        door->transform()->SetLocalPosition({side * kDoorHalfWidth, kHangarY, kDoorZ});
        door->transform()->SetLocalEulerAngles({0, side * kDoorsClosed, 0});
        Part("Leaf", door->transform(), leaf, p.hull, glm::vec3(0));
        (side > 0 ? gc.doorR : gc.doorL) = door;
    }

    // A child of the station and not of the bay, so moving the shuttle or the bay leaves the other
    // in place.
    auto* shuttle = SceneObject::Create("HangarShuttle", st);
    shuttle->transform()->SetLocalPosition(kShuttleParked);
    props::ShuttleModel("Model", shuttle->transform());
    gc.shuttleScene6 = shuttle;
    // One plume for each nozzle, blowing toward +z, away from the doors the shuttle leaves
    // through.
    for (int i = 0; i < 3; ++i) {
        auto* flame = props::Plume("Engine" + std::to_string(i), shuttle->transform(),
                                   props::kShuttleNozzles[i], {0, 0, 1},
                                   // Many small, soft puffs: a jet, not a row of balls.
                                   {.lifetime = 0,
                                    .rate = 120,
                                    .speed = 7,
                                    .size = 0.3f,
                                    .endScale = 3.4f,
                                    .angle = 6,
                                    .radius = 0.18f,
                                    .start = {0.7f, 0.85f, 1, 0.75f},
                                    .end = {0.25f, 0.3f, 0.8f, 0}});
        // The jets start hidden so that the parked shuttle shows no flames; whoever uses them has
        // to activate their objects, not just the emitters. The glow below starts active.
        flame->gameObject()->SetActive(false);
        gc.flameShuttleScene6[static_cast<size_t>(i)] = flame;
    }
    // Not in world space, so the glow moves along with the shuttle, where a world-space plume
    // would trail behind.
    gc.glowShuttleScene6 = props::Plume("Glow", shuttle->transform(), {0, 0.3f, 3.4f}, {0, 0, 1},
                                        {.lifetime = 0,
                                         .rate = 45,
                                         .speed = 0.6f,
                                         .size = 1.1f,
                                         .endScale = 1.8f,
                                         .angle = 30,
                                         .radius = 0.6f,
                                         .start = {1, 0.7f, 0.35f, 0.28f},
                                         .end = {1, 0.4f, 0.1f, 0},
                                         .world = false});
}

// Builds the capsule along its own z, nose toward -z, so it faces the port without any turn. The
// probe's tip is at -1.3 - 0.25 = -1.55; with the origin docked at z = 15.8 it ends at 14.25, just
// inside the port's face at 14.3. Changing the probe or the origin shifts that contact.
void BuildCapsule(GameController& gc, Transform* root) {
    const MaterialPtr green = Paint("CapsuleGreen", {0.36f, 0.46f, 0.30f, 1});
    const MaterialPtr grey = Paint("CapsuleGrey", {0.78f, 0.79f, 0.80f, 1});
    const MaterialPtr cells = Paint("CapsuleCells", {0.12f, 0.2f, 0.5f, 1}, {0.02f, 0.05f, 0.15f});
    auto* capsule = SceneObject::Create("Capsule", root);
    capsule->transform()->SetLocalPosition(kCapsuleStart);
    Transform* c = capsule->transform();
    // Nose (the docking probe) toward -z, 1.5 units ahead of the origin.
    Part("Probe", c, content::MakeCone(0.12f, 0.02f, 0.5f, 12), grey, {0, 0, -1.3f}, glm::vec3(1),
         {-90, 0, 0});
    Part("OrbitalModule", c, content::MakeSphere(0.65f, 24, 14), green, {0, 0, -0.6f});
    // Turned +90 degrees, the cone has its narrow end of 0.55 toward the nose and its wide end of
    // 0.85 against the service module. The probe's turn of -90 points its thin end forward
    // instead.
    Part("DescentModule", c, content::MakeCone(0.55f, 0.85f, 0.9f, 24), green, {0, 0, 0.35f}, glm::vec3(1),
         {90, 0, 0});
    Part("ServiceModule", c, content::MakeCylinder(0.8f, 1.1f, 24), grey, {0, 0, 1.3f}, glm::vec3(1),
         {90, 0, 0});
    // Each wing spans 0.8 to 3.4 in x, so its inner edge just touches the service module, whose
    // radius is 0.8.
    for (float side : {-1.0f, 1.0f})
        Part("Wing", c, content::MakeBox(), cells, {side * 2.1f, 0, 1.3f}, {2.6f, 0.05f, 0.8f});
    gc.capsuleRocketScene6 = capsule;
    // The flame leaves from z = 1.9, right behind the service module's end at 1.85, and blows away
    // from the port.
    gc.flameRocketScene6 = props::Plume("CapsuleFlame", c, {0, 0, 1.9f}, {0, 0, 1},
                                        {.lifetime = 0.5f,
                                         .rate = 45,
                                         .speed = 5,
                                         .size = 0.45f,
                                         .endScale = 2,
                                         .start = {1, 0.8f, 0.45f, 1},
                                         .end = {1, 0.3f, 0.1f, 0}});
}

// Makes an empty object that marks a camera pose. The position is set before LookAt(), since the
// direction depends on where the object stands.
ObjectRef Pose(const char* name, Transform* root, glm::vec3 pos, glm::vec3 lookAt) {
    auto* obj = SceneObject::Create(name, root);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->LookAt(lookAt);
    return obj;
}

void BuildCameras(GameController& gc, Transform* root) {
    gc.startPoint = Pose("StartPoint", root, kStartView, kStartLookAt);
    // The target one unit ahead along -z makes this view look exactly parallel to the station's
    // axis.
    gc.movePoint1Scene6 = Pose("DockingView", root, kDockingView, kDockingView + glm::vec3(0, 0, -1));
    gc.movePoint2Scene6 = Pose("HangarView", root, kHangarView, kHangarLookAt);
    gc.dockedViewScene6 = Pose("DockedView", root, kDockedView, kDockedLookAt);
    // The docked view has a nearer and a farther position for wide and tall screens. Both look at
    // the same point, between the port's face at 14.3 and the docked capsule's origin at 15.8.
    auto* docked = gc.dockedViewScene6->AddComponent<scenes::ResponsivePose>();
    docked->landscapePosition = kDockedView;
    docked->portraitPosition = kDockedViewTall;
    docked->landscapeLookAt = docked->portraitLookAt = kDockedLookAt;
    auto* cam = props::SectionCamera("DockingCamera", root, 45);
    // The camera begins at the StartPoint pose. Here the position is set in world space while
    // Pose() sets a local one, so the two match only while the section's root stays at the origin,
    // unturned and unscaled.
    cam->transform()->SetPosition(kStartView);
    cam->transform()->LookAt(kStartLookAt);
    gc.cameraScene6 = cam->gameObject();
}

// A distant backdrop, below and beyond the station as seen from the docking view. Its centre is
// about 885 units from the station's origin, so with a radius of 560 the ground stays some 325
// units away, and the air shell adds 15 around it.
void BuildEarth(Transform* root) {
    auto* earth = SceneObject::Create("Earth", root);
    earth->transform()->SetLocalPosition({0, -650, -600});
    Part("Ocean", earth->transform(), content::MakeSphere(1, 64, 32),
         Paint("Earth", {0.16f, 0.34f, 0.70f, 1}), glm::vec3(0), glm::vec3(560));
    Part("Air", earth->transform(), content::MakeSphere(1, 48, 24),
         props::Halo("EarthAir", {0.5f, 0.75f, 1, 0.18f}), glm::vec3(0), glm::vec3(575));
}

// Builds the cross-hair and the three hints under the mission HUD. It reads gc.pointLight, so
// BuildPort() must have run on the same controller.
void BuildHud(GameController& gc, LevelContext& ctx) {
    Transform* hud = MissionHudRoot(ctx)->transform();
    auto* aim = ui::MakeRect("Aim", hud, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto* ring = aim->gameObject()->AddComponent<engine::Image>();
    ring->sprite = content::MakeRing(128, 7);
    // The images of the cross-hair are there to be seen, so none of them takes pointer input that
    // falls on the middle of the screen.
    ring->raycastTarget = false;
    auto* tint = aim->gameObject()->AddComponent<AimTint>();
    tint->light = gc.pointLight;
    tint->ring = ring;
    // Each tick is 36 long and centred 92 from the middle, so it spans 74 to 110: it starts at the
    // rim of the ring, whose radius is 75, and points outward. AimTint does not get the ticks, so
    // they keep their pale blue.
    for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
        auto* tick = ui::MakeRect("Tick", aim->transform(), {0.5f, 0.5f}, d * 92.0f,
                                  d.x != 0 ? glm::vec2(36, 6) : glm::vec2(6, 36));
        auto* img = tick->gameObject()->AddComponent<engine::Image>();
        img->color = {0.85f, 0.9f, 1, 0.8f};
        img->raycastTarget = false;
    }
    auto* dot = ui::MakeRect("Dot", aim->transform(), {0.5f, 0.5f}, {0, 0}, {14, 14});
    tint->dot = dot->gameObject()->AddComponent<engine::Image>();
    tint->dot->sprite = content::MakeCircle(32);
    tint->dot->raycastTarget = false;
    // The whole cross-hair starts hidden, and the controller can show it as one object through
    // gc.aim.
    aim->gameObject()->SetActive(false);
    gc.aim = aim->gameObject();

    // Cleared first, so building again with the same controller leaves three hints and not six.
    gc.tutorScene6.clear();
    gc.tutorScene6.emplace_back(MakeStageHint(hud, {.name = "DockingHint1",
                                                    .key = "hint_docking_1",
                                                    .untilState = stage::kDockingApproach,
                                                    .anchor = {0.5f, 0.84f}}));
    // The first two hints name the same last state, so they are set apart: one high, this one low
    // with its hand, both clear of the cross-hair in the middle.
    gc.tutorScene6.emplace_back(MakeStageHint(hud, {.name = "DockingHint2",
                                                    .key = "hint_docking_2",
                                                    .untilState = stage::kDockingApproach,
                                                    .anchor = {0.5f, 0.2f},
                                                    .gesture = StageHint::Gesture::SwipeAny,
                                                    .icon = content::IconKind::Hand,
                                                    .iconOffset = {250, 150}}));
    gc.tutorScene6.emplace_back(MakeStageHint(hud, {.name = "DockingHint3",
                                                    .key = "hint_docking_3",
                                                    .untilState = stage::kDocking,
                                                    .anchor = {0.5f, 0.1f}}));
}

}  // namespace

// Needs a controller and at least four sections in the context, as both are used unchecked.
void BuildDockingSection(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    const LevelSettings& s = LevelSettings::Load();
    gc.timeScene6 = s.Float("timeScene6", 20);
    gc.speedScene6 = s.Float("speedScene6", 0.6f);
    gc.driftScene6 = s.Float("driftScene6", 0.2f);

    SceneObject* section = ctx.sections[3];
    Transform* root = section->transform();
    section->AddComponent<SectionLook>()->look = SectionLook::Space();
    const Paints paints;
    // The station sits at the root's origin, so its coordinates and the section's are the same.
    // The capsule and the camera poses hang on the root and rely on this: moving the station alone
    // would take the port away from the docking axis.
    auto* station = SceneObject::Create("Station", root);
    BuildStationBody(station->transform(), paints);
    BuildPort(gc, station->transform(), paints);
    BuildHangar(gc, station->transform(), paints);
    BuildCapsule(gc, root);
    BuildCameras(gc, root);
    BuildEarth(root);
    BuildHud(gc, ctx);
}

}  // namespace game
