/*
 * Puts renderers that share a one-triangle shape into a scene and checks two things: when a
 * renderer stops sharing its material, and what a collected frame holds. The first test needs no
 * frame step, since cloning happens inside the accessor. The second fills a scene with visible,
 * hidden and disabled objects, collects once, and reads the sorted lists back. Both create the
 * harness before any object.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_queue.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
MeshPtr Triangle() {
    auto m = std::make_shared<Mesh>();
    m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m->indices = {0, 1, 2};
    m->RecalculateNormals();
    return m;
}

// Each renderer gets a mesh of its own, so clearing one leaves the others alone. The material is
// shared as given and may be null.
MeshRenderer* MakeRenderer(MaterialPtr m, glm::vec3 at = {0, 0, 0}) {
    SceneObject* obj = SceneObject::Create("r");
    obj->transform()->SetPosition(at);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = Triangle();
    r->SetSharedMaterial(std::move(m));
    return r;
}
}  // namespace

TEST(MeshRenderer, MaterialClonesOnFirstAccessWhileSharedStaysShared) {
    Harness h;
    MaterialPtr steel = Material::Create("steel", {0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* a = MakeRenderer(steel);
    MeshRenderer* b = MakeRenderer(steel);

    // The copy replaces the shared material inside the renderer, so from here on changes to steel
    // no longer reach this one.
    const MaterialPtr own = a->material();
    EXPECT_NE(own, steel);
    EXPECT_EQ(a->material(), own);  // one copy, not one per access
    EXPECT_EQ(a->sharedMaterial(), own);
    own->color = {0, 1, 0, 1};
    EXPECT_EQ(steel->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));

    steel->color = {1, 0, 0, 1};  // reaches every renderer still sharing it
    EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a->material()->color, glm::vec4(0, 1, 0, 1));

    MaterialPtr paint = Material::Create("paint");
    b->SetMaterial(paint);
    EXPECT_EQ(b->material(), paint);
    // Sharing again drops the earlier private material, so the next material() call has to clone
    // steel afresh.
    b->SetSharedMaterial(steel);
    EXPECT_NE(b->material(), steel);

    auto* bare = SceneObject::Create("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->material()->color, glm::vec4(1));
}

TEST(RenderQueue, SplitsOpaqueFromTransparentAndSkipsWhatIsNotVisible) {
    Harness h;
    SceneObject* camObj = SceneObject::Create("cam");
    camObj->AddComponent<Camera>();
    MeshRenderer* solid = MakeRenderer(Material::Create("solid"), {0, 0, -5});
    // Alpha 0.5 alone makes this one transparent; the other glass relies on its transparent flag.
    MeshRenderer* nearGlass = MakeRenderer(Material::Create("glass", {1, 1, 1, 0.5f}), {0, 0, -3});
    MeshRenderer* farGlass = MakeRenderer(Material::Create("glass2"), {0, 0, -9});
    farGlass->sharedMaterial()->transparent = true;
    MeshRenderer* hidden = MakeRenderer(Material::Create("hidden"));
    hidden->gameObject()->SetActive(false);
    MakeRenderer(Material::Create("disabled"))->SetEnabled(false);
    MakeRenderer(nullptr)->mesh = nullptr;

    // The point light comes first in creation order; the frame lists directional lights first.
    auto* lamp = SceneObject::Create("lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->intensity = 2;
    auto* sun = SceneObject::Create("sun")->AddComponent<Light>();
    sun->transform()->SetEulerAngles({-90, 0, 0});  // shining straight down
    SceneObject::Create("off")->AddComponent<Light>()->SetEnabled(false);

    RenderFrame f;
    RenderQueue::Collect(f);
    ASSERT_TRUE(f.hasCamera);
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaque[0].renderer, solid);
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_EQ(f.transparent[0].renderer, farGlass);  // back to front
    EXPECT_EQ(f.transparent[1].renderer, nearGlass);
    EXPECT_FLOAT_EQ(f.transparent[1].color.a, 0.5f);
    EXPECT_NEAR(f.transparent[1].viewDepth, 3, 1e-4f);
    ASSERT_EQ(f.lights.size(), 2u);
    EXPECT_EQ(f.lights[0].type, LightType::Directional);
    EXPECT_NEAR(f.lights[0].direction.y, -1, 1e-5f);
    // The frame stores light colour already multiplied by intensity, here 2.
    EXPECT_EQ(f.lights[1].color, lamp->color * 2.0f);

    camObj->SetActive(false);
    // The same frame is filled again, so the camera flag from the first call must be cleared, not
    // left standing.
    RenderQueue::Collect(f);
    EXPECT_FALSE(f.hasCamera);
}
