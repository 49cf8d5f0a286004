/*
 * Builds the whole test scene in code. Build creates the controller first, then passes it to
 * BuildWorld for the camera, light, rocket, effects and rocks, and to BuildPanel for the UI. Both
 * store handles to what they make in the controller, which animates the objects and reacts to the
 * widgets once it starts. Small helpers attach meshes, rectangles, texts and images with shared
 * defaults. Object names that tests look up come from the class constants, so they must be changed
 * there.
 */
#include "game/scenes/backend_test_scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/world_text.h"
#include "game/content/mesh_builder.h"
#include "game/content/sound_effects.h"
#include "game/content/sprite_painter.h"
#include "game/scenes/backend_test_controller.h"

namespace game {

using namespace engine;

namespace {

constexpr glm::vec4 kWhite{0.93f, 0.94f, 0.96f, 1};
constexpr glm::vec4 kRed{0.86f, 0.16f, 0.12f, 1};
constexpr glm::vec4 kSteel{0.30f, 0.32f, 0.38f, 1};
// The alpha below one lets the 3D scene show faintly through the panel.
constexpr glm::vec4 kPanelColor{0.07f, 0.09f, 0.19f, 0.88f};
constexpr glm::vec4 kAccent{1.0f, 0.58f, 0.16f, 1};
constexpr glm::vec4 kMuted{0.62f, 0.68f, 0.82f, 1};

MeshRenderer* AddMesh(SceneObject* obj, MeshPtr mesh, MaterialPtr material) {
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Body, nose, band, skirt and fins baked into one mesh of vertex colours: one draw call.
MeshPtr RocketBody() {
    using content::MeshPart;
    // The offsets stack the parts end to end along y. Half the 2.0 body plus half the 0.95 nose
    // gives 1.475, and half the body plus half the 0.34 skirt gives 1.17. Changing a height means
    // moving its neighbours too. The band's radius is 0.01 larger than the body's, which keeps
    // their surfaces from coinciding.
    std::vector<MeshPart> parts = {
        {.mesh = content::MakeCylinder(0.42f, 2.0f, 32), .color = kWhite},
        {.mesh = content::MakeCone(0.42f, 0.0f, 0.95f, 32),
         .transform = glm::translate(glm::mat4(1), {0, 1.475f, 0}),
         .color = kRed},
        {.mesh = content::MakeCylinder(0.43f, 0.12f, 32),
         .transform = glm::translate(glm::mat4(1), {0, 0.62f, 0}),
         .color = kRed},
        {.mesh = content::MakeCone(0.34f, 0.24f, 0.34f, 24),
         .transform = glm::translate(glm::mat4(1), {0, -1.17f, 0}),
         .color = kSteel},
    };
    // Four fins at 45, 135, 225 and 315 degrees, so none sits straight below the window, which
    // faces +z.
    for (int k = 0; k < 4; ++k) {
        // Each call multiplies on the right, so a vertex goes through them in reverse: the fin is
        // tilted, moved down and 0.55 outwards, then swung round the body. Swapping the order
        // would tilt or place the fins differently. For k = 0 the fin's centre ends near x = 0.39,
        // z = 0.39.
        glm::mat4 m =
            glm::rotate(glm::mat4(1), glm::radians(45.0f + 90.0f * static_cast<float>(k)), {0, 1, 0});
        m = glm::translate(m, {0, -0.72f, 0.55f});
        m = glm::rotate(m, glm::radians(-18.0f), {1, 0, 0});
        parts.push_back({.mesh = content::MakeBox({0.07f, 0.75f, 0.42f}), .transform = m, .color = kRed});
    }
    return content::MergeMeshes(parts, "rocket");
}

// Render settings are static and shared rather than owned by the scene, so they are set here in
// full instead of relying on what was there before.
void BuildWorld(BackendTestController* ctl) {
    RenderSettings::skyTopColor = {0.01f, 0.015f, 0.06f};
    RenderSettings::skyBottomColor = {0.10f, 0.13f, 0.30f};
    RenderSettings::stars = true;
    RenderSettings::ambientColor = {0.26f, 0.28f, 0.38f};
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.035f;
    RenderSettings::fogColor = {0.08f, 0.10f, 0.24f};

    auto* camObj = SceneObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 50;
    // The same pose as the landscape case of BackendTestController::ApplyLayout, which sets it
    // again on start. Keep the two in step.
    camObj->transform()->SetPosition({2.2f, 0.15f, 6.5f});
    camObj->transform()->LookAt({2.2f, 0.05f, 0});

    auto* sun = SceneObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.95f, 0.86f};
    light->intensity = 1.15f;
    sun->transform()->LookAt({1.0f, -0.7f, -0.9f});

    // The tilted stand keeps the spin about the rocket's own axis.
    auto* stand = SceneObject::Create("RocketStand");
    stand->transform()->SetEulerAngles({0, 0, -10});
    // The rocket is a child of the stand, and the controller rotates it about its local y. The
    // window and rim hang from the rocket and turn with it.
    auto* rocket = SceneObject::Create(BackendTestScene::kRocket, stand->transform());
    AddMesh(rocket, RocketBody(), Material::Create("RocketPaint"));
    auto* window = SceneObject::Create("Window", rocket->transform());
    // The sphere is mostly sunk into the hull. Flattened to 0.55 its half depth is 0.088, so its
    // front reaches z = 0.448 against the body's radius of 0.42.
    window->transform()->SetLocalPosition({0, 0.25f, 0.36f});
    window->transform()->SetLocalScale({1, 1, 0.55f});
    auto glass = Material::Create("Glass", {0.25f, 0.55f, 0.95f, 1});
    glass->emission = {0.05f, 0.16f, 0.35f};
    AddMesh(window, content::MakeSphere(0.16f, 20, 12), glass);
    auto* rim = SceneObject::Create("WindowRim", rocket->transform());
    rim->transform()->SetLocalPosition({0, 0.25f, 0.38f});
    rim->transform()->SetLocalEulerAngles({90, 0, 0});
    AddMesh(rim, content::MakeTorus(0.17f, 0.03f, 24, 10), Material::Create("Rim", kSteel));

    // A child of the stand, not of the rocket, so it does not inherit the spin; the controller
    // turns it separately, the other way and at half the speed.
    auto* shield = SceneObject::Create("Shield", stand->transform());
    shield->transform()->SetLocalPosition({0, -0.1f, 0});
    shield->transform()->SetLocalEulerAngles({14, 0, 0});
    auto field = Material::Create("Field", {0.45f, 0.85f, 1.0f, 0.35f});
    field->emission = {0.05f, 0.12f, 0.18f};
    AddMesh(shield, content::MakeTorus(1.15f, 0.05f, 64, 12), field);

    // Also under the stand: it follows the tilt, but the emitter does not spin with the rocket.
    auto* exhaust = SceneObject::Create(BackendTestScene::kExhaust, stand->transform());
    exhaust->transform()->SetLocalPosition({0, -1.38f, 0});
    exhaust->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone opens along -z: downwards
    auto* flame = exhaust->AddComponent<ParticleEmitter>();
    // At 110 particles per second living 0.5 s, about 55 are alive at once, well under the limit
    // of 400. The end colour has zero alpha, so particles fade out instead of popping away.
    flame->Setup({.startLifetime = 0.5f,
                  .rateOverTime = 110,
                  .startSpeed = 3.0f,
                  .startSize = 0.36f,
                  .endSizeScale = 2.4f,
                  .startColor = {1.0f, 0.78f, 0.38f, 0.55f},
                  .endColor = {1.0f, 0.22f, 0.04f, 0.0f},
                  .shape = EmitterShape::Cone,
                  .shapeAngle = 9,
                  .shapeRadius = 0.18f,
                  .maxParticles = 400});

    // Level above the tilted tip, facing the camera.
    auto* label = SceneObject::Create("Label");
    // Has no parent, so it inherits neither tilt nor spin. The nose tip, 1.95 up the tilted axis,
    // lies near (0.34, 1.92), just below the text.
    label->transform()->SetPosition({0.42f, 2.3f, 0});
    auto* wt = label->AddComponent<WorldText>();
    wt->SetText("<b>Ракета</b> · Rocket");
    wt->characterSize = 0.34f;
    wt->color = {1.0f, 0.88f, 0.55f, 1};
    wt->anchor = TextAnchor::LowerCenter;

    auto rockPaint = Material::Create("Rock", {0.55f, 0.5f, 0.47f, 1});
    const glm::vec3 rockPlaces[] = {
        {-3.5f, 2.2f, -9}, {7.5f, -1.6f, -14}, {-1.0f, -2.6f, -18}, {9.0f, 3.0f, -24}};
    // The bound must match the number of entries in `rockPlaces`. Seed, radius and rotation follow
    // from the index, so the rocks differ from one another but come from the same inputs each
    // time: rock 3 has seed 10, radius 1.85 and angles of 60 and 120 degrees. All four share one
    // material.
    for (int i = 0; i < 4; ++i) {
        auto* rock = SceneObject::Create("Rock" + std::to_string(i));
        rock->transform()->SetPosition(rockPlaces[i]);
        rock->transform()->SetEulerAngles({20.0f * static_cast<float>(i), 40.0f * static_cast<float>(i), 0});
        content::RockDesc rd;
        rd.seed = 7u + static_cast<uint32_t>(i);
        rd.radius = 0.8f + 0.35f * static_cast<float>(i);
        AddMesh(rock, content::MakeRock(rd), rockPaint);
    }

    ctl->rocket = rocket;
    ctl->shield = shield;
    ctl->camera = cam;
    // The source sits on the camera object and is given no clip here; PlaySound passes the clip
    // with each shot.
    ctl->speaker = camObj->AddComponent<AudioSource>();
    ctl->speaker->playOnAwake = false;
}

// Places a fixed-size rectangle: `pos` is the offset from the anchor point in the parent to the
// rectangle's own pivot. With both at {0, 1}, {28, -24} means 28 right of and 24 below the
// parent's top left corner.
RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                    glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetAnchor(anchor);
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Texts ignore the pointer so that a caption, such as the one on the sound button, does not take
// clicks meant for the control beneath it.
Text* AddText(RectTransform* rt, const std::string& s, int size, glm::vec4 color,
              TextAnchor align = TextAnchor::MiddleLeft) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}

// Leaves `raycastTarget` at the component's default; callers switch it off for decoration such as
// row backgrounds, the ring and the button's icon.
Image* AddImage(RectTransform* rt, glm::vec4 color, float radius = 0, SpritePtr sprite = nullptr) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = radius;
    img->sprite = std::move(sprite);
    return img;
}

void BuildPanel(BackendTestController* ctl) {
    auto* canvasObj = SceneObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 1;
    RectTransform::Of(canvasObj);

    // Anchor, pivot and offset repeat the landscape case of ApplyLayout, as do the canvas settings
    // above. The size stays the same in both orientations.
    auto* panel =
        Rect(BackendTestScene::kPanel, canvasObj->transform(), {1, 0.5f}, {-36, 0}, {500, 640}, {1, 0.5f});
    ctl->canvas = canvas;
    ctl->panel = panel;
    AddImage(panel, kPanelColor, 22);
    Transform* p = panel->transform();

    AddText(Rect("Title", p, {0, 1}, {28, -24}, {360, 40}, {0, 1}), "<b>Backend test</b>", 30, {1, 1, 1, 1});
    AddText(Rect("Subtitle", p, {0, 1}, {28, -62}, {420, 24}, {0, 1}), "SDL2 · OpenGL · SDL_ttf · SDL_mixer",
            16, kMuted);
    auto* ringRt = Rect("Ring", p, {1, 1}, {-28, -24}, {52, 52}, {1, 1});
    auto* ringBack = AddImage(ringRt, {1, 1, 1, 0.12f}, 0, content::MakeRing(128, 14));
    ringBack->raycastTarget = false;
    // Same sprite and size as the faint ring behind it, so the filled part covers it exactly. The
    // controller drives its `fillAmount`.
    auto* ringFill = AddImage(Rect("RingFill", ringRt->transform(), {0.5f, 0.5f}, {0, 0}, {52, 52}), kAccent,
                              0, content::MakeRing(128, 14));
    ringFill->type = ImageType::Filled;
    ringFill->fillMethod = FillMethod::Radial360;
    ringFill->fillOrigin = 2;
    ringFill->raycastTarget = false;
    ctl->ring = ringFill;

    // One row per script: name on the left, a greeting on the right.
    const char* samples[] = {"<b>Hello</b>, <color=#7FE0FF>world</color>! Xin chào",
                             "Привет, мир!",
                             "مرحبا بالعالم",
                             "你好，世界",
                             "こんにちは、世界",
                             "안녕하세요, 세계"};
    // `samples` and `kScripts` are matched by index, so both need six entries in the same order.
    // Rows are 46 high and 54 apart: the first starts at -110, the last at -380 and ends at -426,
    // just above the spin controls centred on -450.
    for (int i = 0; i < 6; ++i) {
        float y = -110.0f - 54.0f * static_cast<float>(i);
        auto* row =
            Rect("Row " + std::string(BackendTestScene::kScripts[i]), p, {0, 1}, {20, y}, {460, 46}, {0, 1});
        // Even rows get a faint stripe. Odd rows keep an invisible image, so all have the same
        // structure.
        AddImage(row, {1, 1, 1, i % 2 ? 0.0f : 0.05f}, 10)->raycastTarget = false;
        AddText(Rect("Name", row->transform(), {0, 0.5f}, {12, 0}, {110, 40}, {0, 0.5f}),
                BackendTestScene::kScripts[i], 15, kMuted);
        // Index 2 is the Arabic sample, which is aligned to the right edge to suit its reading
        // direction.
        AddText(Rect("Text " + std::string(BackendTestScene::kScripts[i]), row->transform(), {0, 0.5f},
                     {126, 0}, {326, 44}, {0, 0.5f}),
                samples[i], 24, {1, 1, 1, 1}, i == 2 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
    }

    // Spin speed: label, slider track with fill and knob, value.
    const float sy = -450;
    AddText(Rect("SpinName", p, {0, 1}, {32, sy}, {90, 36}, {0, 0.5f}), "Spin", 18, kMuted);
    auto* track = Rect(BackendTestScene::kSpinSlider, p, {0, 1}, {120, sy}, {250, 14}, {0, 0.5f});
    AddImage(track, {1, 1, 1, 0.16f}, 7);
    auto* fill = Rect("Fill", track->transform(), {0, 0}, {0, 0}, {0, 0});
    // Anchors, not a size, define this bar: with a zero `sizeDelta` it spans exactly the area
    // between them, here the left half of the track, 125 of 250 units.
    fill->SetAnchors({0, 0}, {0.5f, 1});
    fill->sizeDelta = {0, 0};
    AddImage(fill, kAccent, 7)->raycastTarget = false;
    auto* knob = Rect("Knob", track->transform(), {0.5f, 0.5f}, {0, 0}, {30, 30});
    AddImage(knob, {1, 1, 1, 1}, 0, content::MakeCircle(64));
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = knob;
    // The range has to contain the controller's `spinSpeed`, which OnStart writes into the slider;
    // the default of 60 sits a quarter of the way along.
    slider->SetRange(0, 240);
    ctl->spinSlider = slider;
    // Left empty here; ShowSpeed writes the value when the controller starts.
    ctl->spinLabel =
        AddText(Rect("SpinValue", p, {0, 1}, {392, sy}, {90, 36}, {0, 0.5f}), "", 18, {1, 1, 1, 1});

    auto* button = Rect(BackendTestScene::kSoundButton, p, {0.5f, 0}, {0, 34}, {300, 64}, {0.5f, 0});
    // A corner radius of half the 64 height gives the button fully rounded ends.
    AddImage(button, kAccent, 32);
    ctl->soundButton = button->gameObject()->AddComponent<Button>();
    auto* icon = Rect("Icon", button->transform(), {0, 0.5f}, {30, 0}, {34, 34}, {0, 0.5f});
    AddImage(icon, {0.12f, 0.08f, 0.05f, 1}, 0, content::MakeIcon(content::IconKind::SoundOn, 96))
        ->raycastTarget = false;
    // Shifted 18 right of centre to balance the icon on the left.
    AddText(Rect("Label", button->transform(), {0.5f, 0.5f}, {18, 0}, {220, 50}), "<b>Play sound</b>", 24,
            {0.12f, 0.08f, 0.05f, 1}, TextAnchor::MiddleCenter);
}

}  // namespace

void BackendTestScene::Build(Scene&) {
    auto* root = SceneObject::Create(kController);
    auto* ctl = root->AddComponent<BackendTestController>();
    ctl->sound = content::MakeSoundEffect("button");
    // A second choice of effect if the first yields no clip. With neither, PlaySound returns
    // without playing or counting.
    if (!ctl->sound) ctl->sound = content::MakeSoundEffect("click");
    BuildWorld(ctl);
    BuildPanel(ctl);
}

}  // namespace game
