// The loss panel's video restart drawn by the windowed backend (SDL offscreen, real GL): behind
// the blocking overlay the green video button is no longer seen. RM_KEEP_SCREENSHOTS=DIR keeps
// the pictures.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/core.h"
#include "engine/net/network.h"
#include "engine/ui/ui.h"
#include "game/audio/audio_content.h"
#include "game/flow/n_game_menu.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;

namespace {

// The colour at a screen point (origin bottom left) of a saved picture.
glm::ivec3 PixelAt(const std::string& png, glm::vec2 p) {
    int w = 0, h = 0, n = 0;
    // Asks for three channels whatever the file holds, so a pixel is always 3 bytes apart from the
    // next; `n` only receives the file's own count.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    // No real pixel has a negative channel, so -1 marks a picture that could not be read.
    if (!data) return {-1, -1, -1};
    // Points on or beyond the edge are moved to the nearest pixel, which keeps the read inside the
    // buffer.
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
              y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    // Rows are stored from the top down while `p` counts from the bottom, so in a picture 720 high
    // y = 0 reads row 719.
    const unsigned char* px = data + (static_cast<size_t>(h - 1 - y) * w + x) * 3;
    glm::ivec3 c{px[0], px[1], px[2]};
    stbi_image_free(data);
    return c;
}

// Does nothing unless the variable is set. Copy errors go into `ec` and are dropped, so a bad
// folder cannot fail the test.
void Keep(const std::string& path) {
    if (const char* keep = std::getenv("RM_KEEP_SCREENSHOTS")) {
        std::error_code ec;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

TEST(BlockOverlayWindow, TheRewardedRestartIsCoveredByTheOverlayInBothOrientations) {
    // Must come before the backend starts. The video driver is forced, while the audio driver is
    // only a default that an existing setting overrides.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = testing_support::MakeTempDir("overlay");
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280)}) {
        testing_support::Harness h;
        Application::SetHeadless(false);
        game::RegisterScenes();
        game::PrepareAudioContent();
        SdlBackend backend;
        // With no frame count every drawn frame is read back, so each save shows the latest one.
        ASSERT_TRUE(backend.Init(
            {.width = size.x, .height = size.y, .frames = 0, .screenshotPath = dir + "/last.png"}));
        SceneManager::LoadScene(game::LevelScene::kName);
        h.StepSeconds(1.2);
        game::NGameMenu::Instance->OnLost();
        h.Step(3);
        auto* video = SceneObject::Find("RestartAfterVideoButton")->GetComponent<RectTransform>();
        // A point 0.3 of the width to the right of the centre, still inside the button because its
        // edge is at 0.5. It is worked out once and used for both pictures.
        const glm::vec2 at = video->screenRect().center() + glm::vec2(video->screenRect().width * 0.3f, 0);
        const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y);
        const std::string before = dir + "/loss-panel-" + tag + ".png";
        ASSERT_TRUE(backend.SaveScreenshot(before));
        // Makes the connection look available whatever the machine's own network, so that the tap
        // can go on to the reward.
        Network::SetReachabilityOverride(NetworkReachability::ViaLocalAreaNetwork);
        h.Tap(video->screenRect().center());
        h.Step(3);
        const std::string shot = dir + "/blocking-overlay-" + tag + ".png";
        ASSERT_TRUE(backend.SaveScreenshot(shot));
        Keep(before);
        Keep(shot);
        // The same point is compared in both pictures: strong green before the tap, and dark once
        // the shade lies over it.
        const glm::ivec3 green = PixelAt(before, at), covered = PixelAt(shot, at);
        EXPECT_GT(green.g, 150) << tag << ": the video button before";
        EXPECT_LT(covered.g, 90) << tag << ": the shade over it";
        backend.Shutdown();
    }
    // Runs after Keep has copied the pictures out, so wanted ones survive the removal.
    std::filesystem::remove_all(dir);
}

}  // namespace
