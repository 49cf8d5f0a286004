/*
 * Builds a fixed minimal scene from engine parts and one box mesh, without the game's shared scene
 * setup, so the sky, ambient and audio helpers do not run here.
 */
#include "game/scenes/startup_cube_scene.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/mesh_builder.h"

namespace game {

using namespace engine;

void StartupCubeScene::Build(Scene&) {
    auto* camObj = SceneObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<Camera>();
    // Placed before it is aimed, because LookAt depends on the position; the cube stays at the
    // origin it looks at.
    camObj->transform()->SetPosition({1.6f, 1.3f, 2.6f});
    camObj->transform()->LookAt({0, 0, 0});

    auto* sun = SceneObject::Create("Directional Light");
    sun->AddComponent<Light>()->type = LightType::Directional;
    sun->transform()->SetEulerAngles({50, -30, 0});

    auto* cube = SceneObject::Create("Cube");
    auto* r = cube->AddComponent<MeshRenderer>();
    r->mesh = content::MakeBox({1, 1, 1});
    r->SetSharedMaterial(Material::Create("Plain", {0.9f, 0.45f, 0.2f, 1}));
}

}  // namespace game
