// The whole mission played by the autoplay driver, headless, in this process: each seed runs in
// a forked copy (so no state carries over from the seed before) from the first scene to the end.
//   build/release/bench/bench_mission [SEED ...]        (default: 1 2 3 4 5)
// Prints per seed: result, game seconds, wall time of the frame loop, their ratio, frames, peak
// RSS, and our heap allocations (operator new) per frame in the steady part of each stage: its
// frames from `kSettle` seconds after the stage began. Loading frames are counted apart and
// printed as their own figure: a frame that begins or ends with a scene load waiting or under
// way, or in which a scene was activated (the old scene torn down, the new one built). Every
// other frame counts: the menus' idle frames as stage -1, each stage's play frames under its
// number. Then the totals over all seeds.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/mission_setup.h"
#include "engine/backend/backend.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/game_controller.h"

#include "bench/counting_new.h"

namespace {
using namespace engine;

constexpr double kSettle = 1.0;  // game seconds after a stage begins before its frames count as steady

struct StageAllocs {
    long long frames = 0;
    long long allocations = 0;
};

// Plays one seed to the end, prints its lines and writes game and wall seconds to `out`; runs in
// the forked child.
int PlaySeed(uint64_t seed, int out) {
    const std::string data = bench::MissionDataDir();
    bench::SetUpMissionRun(seed, /*headless=*/true, data);

    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    if (!backend->Init(BackendDesc{.headless = true, .dt = 1.0 / 60.0})) return 1;
    game::AutoplayDriver driver({.seed = seed});
    Input::SetSource(&driver);
    SceneManager::LoadScene(0);

    std::map<int, StageAllocs> steady;  // stage -> its steady frames (-1: menus)
    StageAllocs loading;
    int stage = -2;
    double stageSince = 0;
    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!driver.finished() && !Application::quitRequested()) {
        const long long loadingBefore = loading.frames;
        const bool loadWaiting = SceneManager::loading();
        const uint64_t activated = SceneManager::activations();
        const long long before = allocations.load(std::memory_order_relaxed);
        Engine::RunFrame(backend->NextFrameDelta());
        const long long made = allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        if (loadWaiting || SceneManager::loading() || SceneManager::activations() != activated) {
            loading.frames += 1;
            loading.allocations += made;
        }
        game::GameController* gc = game::GameController::instance.Get();
        const int now = gc && !gc->IsPendingDestroy() ? gc->state : -1;
        if (now != stage) {
            stage = now;
            stageSince = Time::realtimeSinceStartup();
        } else if (Time::realtimeSinceStartup() - stageSince >= kSettle && loading.frames == loadingBefore) {
            steady[stage].frames += 1;
            steady[stage].allocations += made;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double sim = Time::realtimeSinceStartup();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);

    long long steadyFrames = 0, steadyAllocs = 0;
    int worst = -1;
    double worstRate = 0;
    std::string perStage;
    for (const auto& [s, a] : steady) {
        steadyFrames += a.frames;
        steadyAllocs += a.allocations;
        const double rate = static_cast<double>(a.allocations) / static_cast<double>(a.frames);
        if (rate > worstRate) worstRate = rate, worst = s;
        if (a.allocations > 0) {
            char item[48];
            std::snprintf(item, sizeof item, " %d:%.2f", s, rate);
            perStage += item;
        }
    }
    const char* result = driver.result() == game::AutoplayDriver::Result::Win ? "win" : "not-win";
    std::printf(
        "seed=%llu result=%s stage=%d sim_s=%.2f wall_ms=%.1f ratio=%.0f frames=%lld peak_rss_mb=%.1f "
        "steady_allocs_per_frame=%.3f worst_stage=%d:%.2f loading_frames=%lld "
        "loading_allocs_per_frame=%.1f\n",
        static_cast<unsigned long long>(seed), result, driver.stage(), sim, wall * 1000, sim / wall, frames,
        static_cast<double>(ru.ru_maxrss) / 1024.0,
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0, worst,
        worstRate, loading.frames,
        loading.frames ? static_cast<double>(loading.allocations) / static_cast<double>(loading.frames)
                       : 0.0);
    std::printf("seed=%llu stages_with_steady_allocs(stage:per_frame)=%s\n",
                static_cast<unsigned long long>(seed), perStage.empty() ? " none" : perStage.c_str());
    std::fflush(stdout);
    const double times[2] = {sim, wall};
    if (write(out, times, sizeof times) != static_cast<ssize_t>(sizeof times)) return 1;
    std::filesystem::remove_all(data);
    return driver.result() == game::AutoplayDriver::Result::Win ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint64_t> seeds;
    for (int i = 1; i < argc; ++i) seeds.push_back(std::strtoull(argv[i], nullptr, 10));
    if (seeds.empty()) seeds = {1, 2, 3, 4, 5};
    int failed = 0;
    double sim = 0, wall = 0;
    for (uint64_t seed : seeds) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 2;
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) _exit(PlaySeed(seed, pipeFds[1]));
        close(pipeFds[1]);
        double times[2] = {0, 0};
        const bool got = read(pipeFds[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        failed += !got || !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        sim += times[0];
        wall += times[1];
    }
    std::printf("seeds=%zu failed=%d sim_s=%.1f wall_ms=%.1f ratio=%.0f\n", seeds.size(), failed, sim,
                wall * 1000, wall > 0 ? sim / wall : 0.0);
    return failed ? 1 : 0;
}
