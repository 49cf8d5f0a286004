// Start-up benchmark: runs the game on the "startup-cube" scene (one camera, one directional
// light, one cube) until its first frame is drawn, and measures for that process alone
//   exec -> end of the first draw   (the game prints CLOCK_MONOTONIC after its first swap)
//   exec -> exit
//   peak resident memory            (wait4's ru_maxrss)
// One cold run with an emptied shader cache, then five warm runs with it filled; medians of the
// warm runs. Needs a display: run it under Xvfb with the default window size and vsync off.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_startup [path/to/rocket-mission]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Run {
    double firstDrawMs = 0, exitMs = 0, peakRssMb = 0;
};

long long NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One run of the game; nullopt (with the reason printed) when it did not draw a frame.
std::optional<Run> Measure(const std::string& exe, const std::string& dataDir, const std::string& cacheDir) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        if (kv.rfind("MESA_SHADER_CACHE_DIR=", 0) == 0 || kv.rfind("RM_", 0) == 0) continue;
        env.push_back(kv);
    }
    env.push_back("MESA_SHADER_CACHE_DIR=" + cacheDir);
    env.push_back("RM_FIRST_FRAME_REPORT=1");
    env.push_back("RM_VSYNC=0");
    std::vector<char*> envp;
    for (auto& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {exe,      "--scene", "startup-cube", "--frames", "1",
                                     "--seed", "1",       "--data-dir",   dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const long long start = NowNs();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", exe.c_str(), std::strerror(rc));
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long end = NowNs();

    const size_t at = text.find("first-frame-end-ns ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: the game drew no frame (exit status %d); is there a display?\n",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    const long long drawn = std::atoll(text.c_str() + at + std::strlen("first-frame-end-ns "));
    return Run{static_cast<double>(drawn - start) / 1e6, static_cast<double>(end - start) / 1e6,
               static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Print(const char* label, const Run& r) {
    std::printf("%-6s first_draw_ms=%.1f exit_ms=%.1f peak_rss_mb=%.1f\n", label, r.firstDrawMs, r.exitMs,
                r.peakRssMb);
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    // Default: the game of the same build folder.
    const fs::path build = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
    std::string exe = argc > 1 ? argv[1] : (build / "rocket-mission").string();
    if (argc <= 1 && !fs::exists(exe)) exe = (build / "app" / "rocket-mission").string();
    if (!fs::exists(exe)) {
        std::fprintf(stderr, "bench_startup: no game at %s (pass its path)\n", exe.c_str());
        return 2;
    }
    const fs::path root = fs::temp_directory_path() / ("rm-startup-" + std::to_string(getpid()));
    const std::string cache = (root / "shader-cache").string(), data = (root / "data").string();
    fs::remove_all(root, ec);
    fs::create_directories(data);

    // Cold: nothing in the shader cache. It fills the cache for the warm runs.
    auto cold = Measure(exe, data, cache);
    if (!cold) return 1;
    std::vector<Run> warm;
    for (int i = 0; i < 5; ++i) {
        auto r = Measure(exe, data, cache);
        if (!r) return 1;
        warm.push_back(*r);
    }
    Print("cold", *cold);
    for (size_t i = 0; i < warm.size(); ++i) Print(("warm" + std::to_string(i + 1)).c_str(), warm[i]);
    std::vector<double> fd, ex, rss;
    for (const Run& r : warm) {
        fd.push_back(r.firstDrawMs);
        ex.push_back(r.exitMs);
        rss.push_back(r.peakRssMb);
    }
    Print("median", {Median(fd), Median(ex), Median(rss)});
    fs::remove_all(root, ec);
    return 0;
}
