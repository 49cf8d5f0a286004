/*
 * Puts the engine into one known state for a test, steps it frame by frame and clears it again at
 * the end. The engine's settings are global, so a harness belongs to one test at a time and the
 * constructor sets them anew. The input helpers inject an event and then run a frame, so that the
 * engine sees press, move and release in separate frames.
 */
#include "tests/support/harness.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace testing_support {

std::string MakeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("RM_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path().string();
    // The process id keeps parallel test programs apart and the counter keeps calls within one
    // program apart, as in rm-4242-0 and rm-4242-1. A folder left by an earlier process with the
    // same id is emptied first.
    std::filesystem::path dir =
        root / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

Harness::Harness(double dt) : dt_(dt) {
    // The reset comes before the settings below, so it cannot undo them.
    engine::Engine::ResetForTests();
    engine::Log::SetStderrEnabled(std::getenv("RM_TEST_LOG") != nullptr);
    engine::Application::SetHeadless(true);
    // As the headless app: loads prepare in their frame, so no test depends on a worker's speed.
    engine::SceneManager::SetPrepareOnMainThread(true);
    engine::Application::SetEditor(false);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    engine::Application::SetDeviceUniqueIdentifier("test-device-0123456789");
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::Application::SetUrlOpener(nullptr);
    engine::Random::InitState(1);
    dataDir_ = MakeTempDir("rm");
    engine::Application::SetPersistentDataPath(dataDir_);
    engine::Prefs::SetDirectory(dataDir_);
    engine::Screen::SetSize(1280, 720);
}

Harness::~Harness() {
    engine::Engine::ResetForTests();
    engine::Resources::Clear();
    engine::Log::MessageReceived().Clear();
    std::error_code ec;
    // The error code form keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Engine::RunFrame(dt_);
}

void Harness::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: 1.2 s at 1/60 s gives 72 frames even if the division
    // lands just under 72.
    const int n = static_cast<int>(seconds / dt_ + 0.5);
    Step(n);
}

void Harness::Tap(glm::vec2 pos, int finger) {
    Press(pos, finger);
    Step();
    Release(pos, finger);
    Step();
}

void Harness::Swipe(glm::vec2 from, glm::vec2 to, int frames, int finger) {
    Press(from, finger);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // The last move lands exactly on the target; with zero frames there is only a press and a
        // release.
        Move(from + (to - from) * (static_cast<float>(i) / frames), finger);
        Step();
    }
    Release(to, finger);
    Step();
}

void Harness::PressKey(engine::KeyCode k) {
    engine::Input::KeyDown(k);
    Step();
    engine::Input::KeyUp(k);
    Step();
}

}  // namespace testing_support
