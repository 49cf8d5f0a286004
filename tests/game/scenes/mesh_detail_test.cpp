#include "game/scenes/level/mesh_detail.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "game/content/mesh_builder.h"
#include "tests/support/harness.h"

using engine::SceneObject;
using game::MeshDetail;

namespace {

// Errors chosen so that at 720 pixels and 60 degrees (623.5 pixels per unit at distance 1) the
// middle level passes from 49.9 units on and the coarse one from 124.7.
std::shared_ptr<const MeshDetail::Levels> ThreeLevels() {
    return std::make_shared<MeshDetail::Levels>(
        MeshDetail::Levels{{game::content::MakeSphere(1, 24, 16), 0},
                           {game::content::MakeSphere(1, 12, 8), 0.04f},
                           {game::content::MakeSphere(1, 6, 4), 0.1f}});
}

TEST(MeshDetail, PicksTheCoarsestLevelThatShowsUnderHalfAPixel) {
    const auto levels = ThreeLevels();
    struct Row {
        float scale, distance;
        int height;
        size_t level;
    };
    const Row rows[] = {
        {1, 10, 720, 0},     {1, 49.8f, 720, 0},   {1, 50, 720, 1},
        {1, 124.6f, 720, 1}, {1, 124.8f, 720, 2},  {1, 1e5f, 720, 2},
        {2, 124.8f, 720, 1}, {1, 124.8f, 1280, 1},                   // bigger, or more pixels: finer
        {1, 0, 720, 0},      {1, -3, 720, 0},      {1, 1e5f, 0, 0},  // inside it, or no screen: the finest
    };
    for (const Row& r : rows)
        EXPECT_EQ(MeshDetail::Pick(*levels, r.scale, r.distance, 60, r.height), r.level)
            << "scale " << r.scale << " at " << r.distance << " on " << r.height << " pixels";
}

TEST(MeshDetail, EachRendererFollowsTheCameraFromItsNearestPoint) {
    testing_support::Harness h;
    engine::Application::SetHeadless(false);
    engine::Screen::SetSize(1280, 720);
    auto* eye = SceneObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>()->fieldOfView = 60;  // looks along -z
    auto* detail = SceneObject::Create("Detail")->AddComponent<MeshDetail>();
    const auto levels = ThreeLevels();
    // Distances to the nearest point: 39, 59, 199, and 197 for the one three times the size; from
    // z = -100 they are 59, 39, 99 and 97.
    const struct {
        float z, scale;
        size_t level, nearLevel;
    } rows[] = {{-40, 1, 0, 1}, {-60, 1, 1, 0}, {-200, 1, 2, 1}, {-200, 3, 1, 0}};
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& r : rows) {
        auto* obj = SceneObject::Create("Puff");
        obj->transform()->SetPosition({0, 0, r.z});
        obj->transform()->SetLocalScale(glm::vec3(r.scale));
        renderers.push_back(obj->AddComponent<engine::MeshRenderer>());
        detail->Add(renderers.back(), levels);
        EXPECT_EQ(renderers.back()->mesh, levels->front().mesh);
    }
    h.Step();
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->mesh, (*levels)[rows[i].level].mesh) << i;
    eye->transform()->SetPosition({0, 0, -100});
    h.Step();
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->mesh, (*levels)[rows[i].nearLevel].mesh) << i;
    // Headless, nobody looks: the meshes stay as they are.
    engine::Application::SetHeadless(true);
    eye->transform()->SetPosition({0, 0, 5000});
    h.Step();
    EXPECT_EQ(renderers[3]->mesh, levels->front().mesh);
}

}  // namespace
