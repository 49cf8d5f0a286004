#pragma once
// What the game's executable sets up before its first frame, for benchmarks that play the
// mission in their own process.
//   const std::string data = MissionDataDir();
//   SetUpMissionRun(seed, /*headless=*/true, data);
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/core/main_thread.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/scene_list.h"

namespace bench {

// A fresh folder for this process's preferences.
inline std::string MissionDataDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("bench-mission-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void SetUpMissionRun(uint64_t seed, bool headless, const std::string& dataDir) {
    using namespace engine;
    Log::SetStderrEnabled(false);
    MainThread::MarkMainThread();
    Application::SetProductName("rocket-mission");
    Application::SetHeadless(headless);
    SceneManager::SetPrepareOnMainThread(headless);
    Application::SetSystemLanguage(Application::LanguageFromEnvironment());
    Application::SetPersistentDataPath(dataDir);
    Prefs::SetDirectory(dataDir);
    Random::InitState(seed);
    Resources::SetAssetsRoot(RM_SOURCE_ASSETS);
    game::RegisterScenes();
    game::RegisterMissionSections();
}

}  // namespace bench
