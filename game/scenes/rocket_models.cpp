/*
 * Assembles rockets as trees of scene objects from a few shared unit meshes and a set of plain
 * materials. Small helpers place single parts; the section functions use them to build one variant
 * each, at heights that let any bottom, centre and top stack without adjustment. BuildPadRockets
 * makes every variant plus the two special rockets and leaves only the first variant of each
 * section active, while BuildShowcaseRocket builds just the three sections asked for. Function
 * tables link a variant's number to its builder.
 */
#include "game/scenes/rocket_models.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/mesh_builder.h"
#include "game/rocket/color_customize.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"

namespace game::scenes {

namespace {
using engine::MaterialPtr;
using engine::SceneObject;
using engine::Transform;

// Meshes are one unit across and tall where possible, so a part's scale reads as its real size;
// that is why Tube and Cone pass 2 * r for a radius r.
struct Meshes {
    engine::MeshPtr cylinder = content::MakeCylinder(0.5f, 1.0f, 32);
    engine::MeshPtr cone = content::MakeCone(0.5f, 0.0f, 1.0f, 32);
    engine::MeshPtr sphere = content::MakeSphere(0.5f, 28, 18);
    engine::MeshPtr box = content::MakeBox();
    engine::MeshPtr torus = content::MakeTorus(0.5f, 0.06f, 40, 10);
    engine::MeshPtr bell = content::MakeCone(0.5f, 0.24f, 1.0f, 28);
};
// Built on the first call and kept until the program ends, so all rockets share the same meshes.
const Meshes& M() {
    static Meshes m;
    return m;
}

// Every Paints object creates its own materials, so one is made for each build call and passed by
// reference to all parts of it.
struct Paints {
    MaterialPtr white = engine::Material::Create("RocketWhite", {0.93f, 0.94f, 0.96f, 1});
    MaterialPtr red = engine::Material::Create("RocketRed", {0.86f, 0.18f, 0.18f, 1});
    MaterialPtr blue = engine::Material::Create("RocketBlue", {0.16f, 0.36f, 0.86f, 1});
    MaterialPtr silver = engine::Material::Create("RocketSilver", {0.70f, 0.73f, 0.78f, 1});
    MaterialPtr dark = engine::Material::Create("RocketDark", {0.16f, 0.17f, 0.20f, 1});
    MaterialPtr orange = engine::Material::Create("RocketOrange", {1.0f, 0.55f, 0.12f, 1});
    MaterialPtr glass = engine::Material::Create("RocketGlass", {0.35f, 0.75f, 1.0f, 1});
};

SceneObject* Group(const std::string& name, Transform* parent, glm::vec3 pos = glm::vec3(0)) {
    auto* g = SceneObject::Create(name, parent);
    g->transform()->SetLocalPosition(pos);
    return g;
}

// Position, scale and rotation are local to the parent. The renderer is returned so that the
// special rockets can list the parts that take the chosen paint.
engine::MeshRenderer* Part(const std::string& name, Transform* parent, const engine::MeshPtr& mesh,
                           const MaterialPtr& mat, glm::vec3 pos, glm::vec3 scale,
                           glm::vec3 euler = glm::vec3(0)) {
    auto* obj = SceneObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalScale(scale);
    obj->transform()->SetLocalEulerAngles(euler);
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(mat);
    return r;
}

// Cylinder of radius r and height h centred at y.
engine::MeshRenderer* Tube(const std::string& n, Transform* p, const MaterialPtr& m, float y, float r,
                           float h) {
    return Part(n, p, M().cylinder, m, {0, y, 0}, {2 * r, h, 2 * r});
}
// As with Tube, y is the middle of the height: y 4.2 with h 1.2 spans 3.6 to 4.8. Setting down
// turns the point to the bottom.
engine::MeshRenderer* Cone(const std::string& n, Transform* p, const MaterialPtr& m, float y, float r,
                           float h, bool down = false) {
    return Part(n, p, M().cone, m, {0, y, 0}, {2 * r, h, 2 * r}, {down ? 180.0f : 0.0f, 0, 0});
}
// Spreads the blades evenly by turning a pivot on the axis and moving each blade out along the
// pivot's own x. Four fins with the default phase stand at 45, 135, 225 and 315 degrees.
void Fins(Transform* p, const MaterialPtr& m, int count, float y, float reach, glm::vec3 size,
          float phase = 45) {
    for (int i = 0; i < count; ++i) {
        auto* pivot = Group("Fin" + std::to_string(i), p, {0, y, 0});
        pivot->transform()->SetLocalEulerAngles({0, phase + 360.0f * i / count, 0});
        Part("Blade", pivot->transform(), M().box, m, {reach, 0, 0}, size);
    }
}
// The height follows from the radius: r 0.34 gives a bell 0.41 tall. Centred near zero, it hangs
// below the section's base and its top is tucked into the body, which starts at 0.2.
void Bell(Transform* p, const MaterialPtr& m, glm::vec3 pos, float r) {
    Part("Bell", p, M().bell, m, pos, {2 * r, r * 1.2f, 2 * r});
}

// --- Sections: bottom 0..1.6, centre 1.6..3.6, top from 3.6 ---
void Bottom0(Transform* p, const Paints& c) {
    Tube("Body", p, c.white, 0.9f, 0.55f, 1.4f);
    // Each blade runs from 0.72 - 0.21 = 0.51 outwards, so its root sinks slightly into the body
    // of radius 0.55.
    Fins(p, c.red, 4, 0.55f, 0.72f, {0.42f, 0.8f, 0.08f});
    Bell(p, c.dark, {0, 0.02f, 0}, 0.34f);
}
void Bottom1(Transform* p, const Paints& c) {
    Tube("Skirt", p, c.silver, 0.9f, 0.58f, 1.4f);
    Part("Band", p, M().torus, c.orange, {0, 1.35f, 0}, {1.18f, 1.6f, 1.18f});
    for (int i = 0; i < 3; ++i) {
        // The bells stand at 30, 150 and 270 degrees. At 0.3 from the axis with a radius of 0.2
        // they reach 0.5, inside the skirt's 0.58, and their centres are about 0.52 apart, so they
        // do not touch.
        const float a = glm::radians(120.0f * i + 30);
        Bell(p, c.dark, {0.3f * std::cos(a), 0.02f, 0.3f * std::sin(a)}, 0.2f);
    }
}
void Bottom2(Transform* p, const Paints& c) {
    Tube("Core", p, c.white, 0.9f, 0.5f, 1.4f);
    for (int side : {-1, 1}) {
        // The booster's inner side is at 0.74 - 0.24 = 0.5, exactly the core's radius. Its parts
        // hang under one group, so changing the side only mirrors the group's x.
        auto* b = Group(side < 0 ? "BoosterL" : "BoosterR", p, {side * 0.74f, 0, 0});
        Tube("Tank", b->transform(), c.orange, 0.75f, 0.24f, 1.2f);
        Cone("Nose", b->transform(), c.orange, 1.55f, 0.24f, 0.45f);
        Bell(b->transform(), c.dark, {0, 0.05f, 0}, 0.17f);
    }
    Bell(p, c.dark, {0, 0.02f, 0}, 0.3f);
}
void Center0(Transform* p, const Paints& c) {
    Tube("Body", p, c.white, 2.6f, 0.55f, 2.0f);
    // The bands are 0.01 wider than the body; at the same radius the two surfaces would coincide
    // and flicker.
    Tube("BandLow", p, c.red, 2.0f, 0.56f, 0.14f);
    Tube("BandHigh", p, c.red, 3.2f, 0.56f, 0.14f);
}
void Center1(Transform* p, const Paints& c) {
    Tube("Body", p, c.silver, 2.6f, 0.55f, 2.0f);
    for (int i = 0; i < 3; ++i)
        Part("Window" + std::to_string(i), p, M().sphere, c.glass, {0, 2.05f + 0.55f * i, 0.5f},
             {0.34f, 0.34f, 0.16f});
    Tube("Ring", p, c.blue, 3.5f, 0.57f, 0.1f);
}
void Center2(Transform* p, const Paints& c) {
    // Four segments of 0.5 centred at 1.85, 2.35, 2.85 and 3.35 fill the section from 1.6 to 3.6
    // exactly.
    for (int i = 0; i < 4; ++i)
        Tube("Segment" + std::to_string(i), p, i % 2 ? c.dark : c.white, 1.85f + 0.5f * i, 0.55f, 0.5f);
}
void Top0(Transform* p, const Paints& c) { Cone("Nose", p, c.red, 4.2f, 0.55f, 1.2f); }
void Top1(Transform* p, const Paints& c) {
    // This taper is not among the shared meshes, so it is made at its final size and scaled by 1.
    // It ends at 4.2 with radius 0.32, where the tip begins with the same radius.
    Part("Shoulder", p, content::MakeCone(0.55f, 0.32f, 0.6f, 32), c.white, {0, 3.9f, 0}, glm::vec3(1));
    Cone("Tip", p, c.blue, 4.45f, 0.32f, 0.5f);
}
void Top2(Transform* p, const Paints& c) {
    Part("Capsule", p, content::MakeCone(0.55f, 0.3f, 0.7f, 32), c.silver, {0, 3.95f, 0}, glm::vec3(1));
    // The tower starts at 4.25, just below the capsule's top at 4.3, so no gap shows.
    Tube("Tower", p, c.red, 4.6f, 0.05f, 0.7f);
    Cone("TowerTip", p, c.red, 5.05f, 0.12f, 0.25f);
    Part("Porthole", p, M().sphere, c.glass, {0, 3.95f, 0.44f}, {0.2f, 0.2f, 0.08f});
}

using SectionFn = void (*)(Transform*, const Paints&);
// The index is the variant number and matches the pictures drawn by MakeSectionGlyph; reordering a
// table alone would make a choice key show the wrong part. Each table needs kSectionVariants
// entries, because Variants indexes that far.
constexpr SectionFn kTops[] = {Top0, Top1, Top2};
constexpr SectionFn kCenters[] = {Center0, Center1, Center2};
constexpr SectionFn kBottoms[] = {Bottom0, Bottom1, Bottom2};

// Builds all variants of a section in the same place and leaves them active, so the caller has to
// hide all but one.
std::vector<engine::Ref<SceneObject>> Variants(const std::string& name, Transform* parent,
                                               const SectionFn* fns, const Paints& c) {
    std::vector<engine::Ref<SceneObject>> out;
    for (int i = 0; i < kSectionVariants; ++i) {
        auto* v = Group(name + std::to_string(i), parent);
        fns[i](v->transform(), c);
        out.emplace_back(v);
    }
    return out;
}

// A slim arrow with swept fins; body and nose take the paint.
InappRocket* BuildArrow(Transform* parent, const Paints& c) {
    auto* root = Group("SpecialArrow", parent);
    auto* rocket = root->AddComponent<InappRocket>();
    auto* paint = root->AddComponent<ColorCustomize>();
    Transform* t = root->transform();
    // Only renderers added to this list belong to the paintable set; the collar, cockpit, fins and
    // bell are left out and keep their own materials.
    paint->meshRenderers.emplace_back(Tube("Body", t, c.red, 2.1f, 0.45f, 3.4f));
    paint->meshRenderers.emplace_back(
        Part("Nose", t, content::MakeCone(0.45f, 0.0f, 1.5f, 32), c.red, {0, 4.55f, 0}, glm::vec3(1)));
    // Centred at 3.8, where the body ends and the nose begins, and slightly wider than both, so it
    // hides the joint.
    Tube("Collar", t, c.white, 3.8f, 0.46f, 0.12f);
    Part("Cockpit", t, M().sphere, c.glass, {0, 3.2f, 0.38f}, {0.36f, 0.5f, 0.2f});
    for (int i = 0; i < 3; ++i) {
        auto* pivot = Group("Fin" + std::to_string(i), t, {0, 0.75f, 0});
        pivot->transform()->SetLocalEulerAngles({0, 90.0f + 120.0f * i, 0});
        Part("Blade", pivot->transform(), M().box, c.white, {0.7f, 0, 0}, {0.75f, 1.3f, 0.08f}, {0, 0, -18});
    }
    Bell(t, c.dark, {0, 0.2f, 0}, 0.3f);
    rocket->rocketObjects.emplace_back(root);
    rocket->colorCustomize = paint;
    return rocket;
}

// A round retro rocket on three legs; the body and the leg pods take the paint.
InappRocket* BuildRetro(Transform* parent, const Paints& c) {
    auto* root = Group("SpecialRetro", parent);
    auto* rocket = root->AddComponent<InappRocket>();
    auto* paint = root->AddComponent<ColorCustomize>();
    Transform* t = root->transform();
    // The unit sphere is stretched to 1.5 wide and 3 tall, so the hull spans 0.8 to 3.8.
    paint->meshRenderers.emplace_back(Part("Hull", t, M().sphere, c.blue, {0, 2.3f, 0}, {1.5f, 3.0f, 1.5f}));
    paint->meshRenderers.emplace_back(Cone("Nose", t, c.blue, 4.25f, 0.34f, 0.9f));
    Part("Window", t, M().sphere, c.glass, {0, 2.9f, 0.62f}, {0.5f, 0.5f, 0.2f});
    Part("WindowRim", t, M().torus, c.silver, {0, 2.9f, 0.6f}, {0.56f, 0.56f, 0.56f}, {90, 0, 0});
    for (int i = 0; i < 3; ++i) {
        auto* pivot = Group("Leg" + std::to_string(i), t, {0, 1.0f, 0});
        pivot->transform()->SetLocalEulerAngles({0, 30.0f + 120.0f * i, 0});
        Part("Strut", pivot->transform(), M().box, c.white, {0.75f, -0.05f, 0}, {0.7f, 0.12f, 0.12f},
             {0, 0, -40});
        // The pod hangs on the leg's pivot and turns with it. With the hull and nose, three pods
        // make five paintable renderers.
        paint->meshRenderers.emplace_back(
            Part("Pod", pivot->transform(), M().sphere, c.blue, {1.02f, -0.35f, 0}, {0.34f, 0.6f, 0.34f}));
    }
    Bell(t, c.dark, {0, 0.5f, 0}, 0.32f);
    rocket->rocketObjects.emplace_back(root);
    rocket->colorCustomize = paint;
    return rocket;
}

struct PaintDef {
    const char* name;
    glm::vec4 color;
};
// Materials and names are both made by walking this table, so an index means the same paint in
// either list. The first entry is also the one special rockets start in.
constexpr PaintDef kPaints[] = {
    {"Crimson", {0.86f, 0.16f, 0.20f, 1}}, {"Cobalt", {0.16f, 0.38f, 0.92f, 1}},
    {"Emerald", {0.10f, 0.70f, 0.42f, 1}}, {"Gold", {1.00f, 0.76f, 0.16f, 1}},
    {"Violet", {0.58f, 0.28f, 0.88f, 1}},
};
}  // namespace

std::vector<engine::MaterialPtr> MakeRocketPaints() {
    std::vector<engine::MaterialPtr> out;
    for (const auto& p : kPaints) out.push_back(engine::Material::Create(p.name, p.color));
    return out;
}

std::vector<std::string> RocketPaintNames() {
    std::vector<std::string> out;
    for (const auto& p : kPaints) out.emplace_back(p.name);
    return out;
}

// Switches off every variant and returns references to the same objects, not copies. Each entry
// must still refer to a live object, since it is used without a test.
std::vector<engine::Ref<engine::SceneObject>> HideVariants(
    const std::vector<engine::Ref<engine::SceneObject>>& variants) {
    std::vector<engine::Ref<engine::SceneObject>> out;
    for (const auto& v : variants) {
        v->SetActive(false);
        out.emplace_back(v.Get());
    }
    return out;
}

// The standard rocket gets all nine section variants up front, so changing a section later needs
// only a switch of active objects. The specials are stored arrow first, then retro, and start
// inactive.
RocketSet BuildPadRockets(engine::Transform* parent) {
    const Paints c;
    RocketSet set;
    auto* root = Group("StandardRocket", parent);
    set.standard = root->AddComponent<DefaultRocket>();
    auto* bottom = Group("Bottom", root->transform());
    auto* center = Group("Center", root->transform());
    auto* top = Group("Top", root->transform());
    set.standard->topDetail = Variants("Top", top->transform(), kTops, c);
    set.standard->centerDetail = Variants("Center", center->transform(), kCenters, c);
    set.standard->bottomDetail = Variants("Bottom", bottom->transform(), kBottoms, c);
    // Index 0 stays visible in each list, which gives a complete rocket before any choice is made.
    for (auto* list : {&set.standard->topDetail, &set.standard->centerDetail, &set.standard->bottomDetail})
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->SetActive(i == 0);
    set.standard->rocketObject = {engine::Ref<SceneObject>(top), engine::Ref<SceneObject>(center),
                                  engine::Ref<SceneObject>(bottom)};

    set.specials.push_back(BuildArrow(parent, c));
    set.specials.push_back(BuildRetro(parent, c));
    set.paints = MakeRocketPaints();
    // Shown in the first paint, the one the colour panel ticks before any choice (the pad and
    // every later section alike), rather than in their modelling colours.
    for (auto* s : set.specials) {
        s->SetActive(false);
        s->SetMaterial(set.paints.front());
    }
    return set;
}

// Creates only the chosen section in each place and adds none of the rocket components, so the
// result is a plain model.
engine::SceneObject* BuildShowcaseRocket(engine::Transform* parent, int top, int center, int bottom) {
    const Paints c;
    auto* root = Group("ShowcaseRocket", parent);
    // Out-of-range numbers go to the nearest variant, which keeps the table lookups in bounds: -1
    // becomes 0, and a number past the end becomes the last.
    auto pick = [](int i) { return i < 0 ? 0 : i >= kSectionVariants ? kSectionVariants - 1 : i; };
    kBottoms[pick(bottom)](Group("Bottom", root->transform())->transform(), c);
    kCenters[pick(center)](Group("Center", root->transform())->transform(), c);
    kTops[pick(top)](Group("Top", root->transform())->transform(), c);
    return root;
}

}  // namespace game::scenes
