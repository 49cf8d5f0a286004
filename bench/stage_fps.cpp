// The windowed autoplay mission, frames drawn back to back (no vsync) while the game advances a
// fixed 1/60 s per frame, so every stage is seen as a player sees it and each frame costs what
// it draws. Prints per stage (-1: menus and loading):
//   frames, fps (frames over their wall time), p99 frame time,
//   cpu_ms: the whole process's CPU per frame (the rasterizer's threads included), which depends
//           far less on other load on the machine than fps does,
//   main_ms: the main thread's CPU per frame,
//   allocs: operator new calls per steady frame (any thread): frames from 1 game second into the
//           stage, except those in which a scene was built (loading frames),
//   load_frames / load_allocs: the stage's loading frames and operator new calls per such frame,
//   draws / particles: the scene's draw calls and particles per frame,
//   hwm_mb: the process's peak RSS by the stage's end (where memory grows);
// then the slowest stage and the whole run's peak RSS.
//   export LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_stage_fps [SEED] [options]
// SDL_AUDIODRIVER=dummy opens a sound device without a sound card, so music plays as for a player.
// --shots DIR saves one PNG per stage (its 30th frame; none for shorter stages) to compare looks;
// --until STAGE ends the run when a later stage begins (quicker looks at the early ones).
// RM_MSAA=0/1 picks the anti-aliasing as for the game.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/counting_new.h"
#include "bench/mission_setup.h"
#include "engine/backend/backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/game_controller.h"

namespace {

constexpr double kSettle = 1.0;  // game seconds into a stage before its allocations count
constexpr int kShotFrame = 30;

struct StageFrames {
    std::vector<double> wallMs;
    double cpuMs = 0, mainMs = 0;
    long long steadyFrames = 0, steadyAllocs = 0;
    long long loadFrames = 0, loadAllocs = 0;
    long long draws = 0, particles = 0;
    double hwmMb = 0;
};

double CpuMs(int who, double* peakMb = nullptr) {
    rusage ru{};
    getrusage(who, &ru);
    if (peakMb) *peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    return (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
}

int Usage() {
    std::printf(
        "usage: bench_stage_fps [SEED] [--shots DIR] [--until STAGE]\n"
        "  run it under Xvfb with the rasterizer threads to measure, e.g.\n"
        "  LP_NUM_THREADS=4 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1280x720x24\" \\\n"
        "      build/release/bench/bench_stage_fps 1\n"
        "  --shots DIR    one PNG per stage, to compare looks\n"
        "  --until STAGE  end when a later stage begins\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    using Clock = std::chrono::steady_clock;
    uint64_t seed = 1;
    std::string shots;
    int until = 1 << 30;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return Usage();
        if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
        else if (!std::strcmp(argv[i], "--until") && i + 1 < argc)
            until = std::atoi(argv[++i]);
        else
            seed = std::strtoull(argv[i], nullptr, 10);
    }
    if (!shots.empty()) std::filesystem::create_directories(shots);
    const std::string data = bench::MissionDataDir();
    bench::SetUpMissionRun(seed, /*headless=*/false, data);

    std::unique_ptr<Backend> backend = CreateWindowedBackend();
    const BackendDesc desc{.vsync = false, .resizable = false};
    if (!backend || !backend->Init(desc)) {
        std::fprintf(stderr, "bench_stage_fps: no window here (run it under xvfb-run)\n");
        return 2;
    }
    auto* sdl = dynamic_cast<SdlBackend*>(backend.get());
    game::AutoplayDriver driver({.seed = seed});
    Input::SetSource(&driver);
    // A frame in which a scene is built is a loading frame, never a steady one.
    bool sceneBuilt = false;
    SceneManager::sceneLoaded().Subscribe([&sceneBuilt](Scene*) { sceneBuilt = true; });
    SceneManager::LoadScene(0);

    std::map<int, StageFrames> stages;
    int stage = -2;
    double stageSince = 0;
    auto last = Clock::now();
    double lastCpu = CpuMs(RUSAGE_SELF), lastMain = CpuMs(RUSAGE_THREAD);
    while (!driver.finished() && !Application::quitRequested()) {
        sceneBuilt = false;
        const long long before = allocations.load(std::memory_order_relaxed);
        backend->NextFrameDelta();  // events and pacing as the game does; the step is fixed
        Engine::RunFrame(desc.dt);
        const long long made = allocations.load(std::memory_order_relaxed) - before;
        const auto now = Clock::now();
        double hwm = 0;
        const double cpu = CpuMs(RUSAGE_SELF, &hwm), mainCpu = CpuMs(RUSAGE_THREAD);
        game::GameController* gc = game::GameController::instance.Get();
        const int at = gc && !gc->IsPendingDestroy() ? gc->state : -1;
        if (at > until) break;
        if (at != stage) {
            stage = at;
            stageSince = Time::realtimeSinceStartup();
        }
        StageFrames& s = stages[at];
        s.wallMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        s.cpuMs += cpu - lastCpu;
        s.mainMs += mainCpu - lastMain;
        s.hwmMb = hwm;
        if (sceneBuilt) {
            s.loadFrames += 1;
            s.loadAllocs += made;
        } else if (Time::realtimeSinceStartup() - stageSince >= kSettle) {
            s.steadyFrames += 1;
            s.steadyAllocs += made;
        }
        if (sdl && sdl->renderer()) {
            s.draws += sdl->renderer()->sceneStats().drawCalls + sdl->renderer()->uiDrawCalls();
            s.particles += sdl->renderer()->sceneStats().particles;
        }
        if (sdl && !shots.empty()) {
            // Frame kShotFrame of each stage that has that many.
            if (s.wallMs.size() + 1 == kShotFrame) sdl->CaptureNextFrame();
            if (s.wallMs.size() == kShotFrame) {
                char name[64];
                std::snprintf(name, sizeof name, "/stage_%02d.png", at);
                sdl->SaveScreenshot(shots + name);
            }
        }
        last = now;
        lastCpu = cpu;
        lastMain = mainCpu;
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);

    double worstFps = 1e9;
    int worstStage = 0;
    for (auto& [id, s] : stages) {
        std::vector<double>& ms = s.wallMs;
        double total = 0;
        for (double m : ms) total += m;
        std::sort(ms.begin(), ms.end());
        const double n = static_cast<double>(ms.size());
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        const double fps = total > 0 ? 1000.0 * n / total : 0;
        if (fps < worstFps) worstFps = fps, worstStage = id;
        std::printf(
            "stage=%d frames=%zu fps=%.1f p99_ms=%.2f cpu_ms=%.2f main_ms=%.2f allocs=%.2f draws=%.0f "
            "particles=%.0f load_frames=%lld load_allocs=%.0f hwm_mb=%.1f\n",
            id, ms.size(), fps, p99, s.cpuMs / n, s.mainMs / n,
            s.steadyFrames ? static_cast<double>(s.steadyAllocs) / static_cast<double>(s.steadyFrames) : 0.0,
            static_cast<double>(s.draws) / n, static_cast<double>(s.particles) / n, s.loadFrames,
            s.loadFrames ? static_cast<double>(s.loadAllocs) / static_cast<double>(s.loadFrames) : 0.0,
            s.hwmMb);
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
