/*
 * Sets up global render state, builds new camera and light objects, and creates the audio players
 * on demand. The sky and ambient values live in static RenderSettings, so they apply to whatever
 * is drawn next, while each camera or sun call adds another object.
 */
#include "game/scenes/scene_setup.h"

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/audio/audio_content.h"
#include "game/audio/music_player.h"
#include "game/audio/sound_player.h"

namespace game::scenes {

void SetSpaceLook() {
    using engine::RenderSettings;
    // Back to the defaults first, so a setting changed by an earlier scene does not carry over;
    // after the assignments it would wipe them.
    RenderSettings::Reset();
    RenderSettings::skyTopColor = {0.01f, 0.02f, 0.08f};
    RenderSettings::skyBottomColor = {0.10f, 0.09f, 0.28f};
    RenderSettings::stars = true;
    RenderSettings::ambientColor = {0.30f, 0.32f, 0.45f};
}

engine::Camera* MakeMainCamera(glm::vec3 pos, glm::vec3 target, float fov) {
    auto* obj = engine::SceneObject::Create("Main Camera");
    obj->SetTag("MainCamera");
    // The position comes before LookAt, which works out the direction from where the camera
    // stands.
    obj->transform()->SetPosition(pos);
    obj->transform()->LookAt(target);
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->fieldOfView = fov;
    cam->clearMode = engine::CameraClear::Sky;
    cam->farClipPlane = 500;
    return cam;
}

engine::SceneObject* MakeSun(glm::vec3 euler, float intensity) {
    auto* obj = engine::SceneObject::Create("Sun");
    obj->transform()->SetEulerAngles(euler);
    auto* light = obj->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = intensity;
    light->color = {1.0f, 0.96f, 0.90f};
    return obj;
}

void EnsureAudioServices() {
    // A live player is kept, and a template that is not registered is skipped without an error.
    if (!MusicPlayer::Instance() && engine::Resources::HasTemplate(kMusicPlayerTemplate))
        engine::Resources::Instantiate(kMusicPlayerTemplate);
    if (!SoundPlayer::Instance() && engine::Resources::HasTemplate(kSoundPlayerTemplate))
        engine::Resources::Instantiate(kSoundPlayerTemplate);
}

}  // namespace game::scenes
