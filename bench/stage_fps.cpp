// The windowed autoplay mission, frames drawn back to back (no vsync) while the game advances a
// fixed 1/60 s per frame, so every stage is seen as a player sees it and each frame costs what
// it draws. Prints per stage: frames, fps (frames over their wall time) and the 99th percentile
// frame time; then the whole run's peak RSS.
//   LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_stage_fps [SEED]
// RM_MSAA=0/1 picks the anti-aliasing as for the game.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/mission_setup.h"
#include "engine/backend/backend.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/game_controller.h"

int main(int argc, char** argv) {
    using namespace engine;
    using Clock = std::chrono::steady_clock;
    const uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const std::string data = bench::MissionDataDir();
    bench::SetUpMissionRun(seed, /*headless=*/false, data);

    std::unique_ptr<Backend> backend = CreateWindowedBackend();
    const BackendDesc desc{.vsync = false, .resizable = false};
    if (!backend || !backend->Init(desc)) {
        std::fprintf(stderr, "bench_stage_fps: no window here (run it under xvfb-run)\n");
        return 2;
    }
    game::AutoplayDriver driver({.seed = seed});
    Input::SetSource(&driver);
    SceneManager::LoadScene(0);

    std::map<int, std::vector<double>> frameMs;  // stage (-1: menus and loading) -> frame times
    auto last = Clock::now();
    while (!driver.finished() && !Application::quitRequested()) {
        backend->NextFrameDelta();  // events and pacing as the game does; the step is fixed
        Engine::RunFrame(desc.dt);
        const auto now = Clock::now();
        game::GameController* gc = game::GameController::instance.Get();
        const int stage = gc && !gc->IsPendingDestroy() ? gc->state : -1;
        frameMs[stage].push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);

    double worstFps = 1e9;
    int worstStage = 0;
    for (auto& [stage, ms] : frameMs) {
        double total = 0;
        for (double m : ms) total += m;
        std::sort(ms.begin(), ms.end());
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        const double fps = total > 0 ? 1000.0 * static_cast<double>(ms.size()) / total : 0;
        if (fps < worstFps) worstFps = fps, worstStage = stage;
        std::printf("stage=%d frames=%zu fps=%.1f p99_ms=%.2f\n", stage, ms.size(), fps, p99);
    }
    const char* lp = std::getenv("LP_NUM_THREADS");
    std::printf("seed=%llu result=%s lp_num_threads=%s slowest_stage=%d:%.1f peak_rss_mb=%.1f\n",
                static_cast<unsigned long long>(seed),
                driver.result() == game::AutoplayDriver::Result::Win ? "win" : "not-win", lp ? lp : "unset",
                worstStage, worstFps, static_cast<double>(ru.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    Engine::Shutdown();
    SceneManager::Reset();
    Input::SetSource(nullptr);
    backend->Shutdown();
    std::filesystem::remove_all(data);
    return driver.result() == game::AutoplayDriver::Result::Win ? 0 : 1;
}
