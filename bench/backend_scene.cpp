// The backend test scene drawn in a real window as fast as it goes: frames per second, and per
// frame the wall time, the main thread's CPU time and the whole process's CPU time (the software
// rasterizer's threads included), as median and 99th percentile.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_backend_scene [frames] [scene]
// The scene is backend-test unless another one is named (startup-cube: sky and one cube).
// Vsync and pacing are off (RM_VSYNC=0) so the figure is what the machine can draw.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/core.h"
#include "game/scenes/backend_test_scene.h"
#include "game/scenes/startup_cube_scene.h"

using namespace engine;

namespace {

double Clock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const int warmup = 60;
    setenv("RM_VSYNC", "0", 1);
    Log::SetStderrEnabled(false);
    const std::string scene = argc > 2 ? argv[2] : game::BackendTestScene::kName;
    SceneManager::SetBuildList(
        {{.name = game::BackendTestScene::kName, .build = game::BackendTestScene::Build},
         {.name = game::StartupCubeScene::kName, .build = game::StartupCubeScene::Build}});
    if (!SceneManager::CanLoad(scene)) {
        std::fprintf(stderr, "bench_backend_scene: no scene '%s'\n", scene.c_str());
        return 2;
    }
    SdlBackend backend;
    if (!backend.Init({.width = 1280, .height = 720, .vsync = false})) {
        std::fprintf(stderr, "bench_backend_scene: no window (run it under xvfb-run)\n");
        return 2;
    }
    SceneManager::LoadScene(scene);
    for (int i = 0; i < warmup; ++i) Engine::RunFrame(backend.NextFrameDelta());

    std::vector<double> wall, mainCpu, procCpu;
    wall.reserve(static_cast<size_t>(frames));
    const double start = Clock(CLOCK_MONOTONIC);
    for (int i = 0; i < frames; ++i) {
        const double w0 = Clock(CLOCK_MONOTONIC), t0 = Clock(CLOCK_THREAD_CPUTIME_ID),
                     p0 = Clock(CLOCK_PROCESS_CPUTIME_ID);
        Engine::RunFrame(backend.NextFrameDelta());
        wall.push_back(Clock(CLOCK_MONOTONIC) - w0);
        mainCpu.push_back(Clock(CLOCK_THREAD_CPUTIME_ID) - t0);
        procCpu.push_back(Clock(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
    const double total = Clock(CLOCK_MONOTONIC) - start;
    const auto& stats = backend.renderer()->sceneStats();
    std::printf("%s %dx%d, %d frames, MSAA %dx, %d scene draw calls, %d UI draw calls\n", scene.c_str(),
                Screen::width(), Screen::height(), frames, backend.renderer()->samples(), stats.drawCalls,
                backend.renderer()->uiDrawCalls());
    std::printf("fps=%.1f\n", frames / (total / 1000.0));
    std::printf("frame_ms median=%.2f p99=%.2f\n", Percentile(wall, 0.5), Percentile(wall, 0.99));
    std::printf("main_thread_cpu_ms median=%.2f p99=%.2f\n", Percentile(mainCpu, 0.5),
                Percentile(mainCpu, 0.99));
    std::printf("process_cpu_ms median=%.2f p99=%.2f\n", Percentile(procCpu, 0.5), Percentile(procCpu, 0.99));
    Engine::Shutdown();
    SceneManager::Reset();
    backend.Shutdown();
    return 0;
}
