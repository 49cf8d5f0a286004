// rocket-mission: reads the command line, sets up the application, picks a backend and runs the
// frame loop until the frame count is reached or a quit is requested.
// Exit codes: 0 done, 1 the run failed (e.g. the screenshot could not be written), 2 bad flags
// or no way to run here (no display, no windowed backend in this build).
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/stage_shots.h"
#include "engine/backend/backend.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/core/core.h"
#include "engine/core/main_thread.h"
#include "engine/core/number_text.h"
#include "engine/net/http.h"
#include "engine/render/particle_emitter.h"
#include "game/analytics/analytics_event_log.h"
#include "game/audio/audio_content.h"
#include "game/config/game_config.h"
#include "game/diagnostics/c_debug.h"
#include "game/flow/campaign.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/display_settings.h"
#include "game/mission/autoplay_driver.h"
#include "game/privacy/add_wrapper_object.h"
#include "game/privacy/policy.h"
#include "game/scenes/app_icon.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/scene_list.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/web_page.h"
#endif

namespace fs = std::filesystem;
using namespace engine;

#ifdef RM_NO_WINDOWED_BACKEND
// Built without the windowed backend (the command-line fuzz target): windowed runs are refused.
std::unique_ptr<Backend> engine::CreateWindowedBackend() { return nullptr; }
#endif

namespace {

// Printed to stdout by main for --help, before anything is configured. The range 1-5 for --level
// is plain text, while ParseArgs checks against Campaign::kLevels, so a change to that count needs
// an edit here as well.
constexpr const char* kUsage = R"(Usage: rocket-mission [options]

  --headless         run without a window or sound (fixed time step, nothing drawn)
  --frames N         stop after N frames (default: run until quit)
  --dt S             headless frame step in seconds (default 1/60)
  --seed N           seed every random draw, to repeat a run exactly
  --data-dir DIR     where preferences are kept (default $XDG_DATA_HOME/rocket-mission)
  --assets DIR       the assets folder (default: next to the program, else the source tree)
  --lang L           language instead of the system's (a name such as Russian, or a code: ru)
  --platform P       report this platform to the game (android, ios, macos, linux, ...)
  --editor           report the editor build to the game
  --scene NAME       start in this scene instead of the first one
  --level N          start level N (1-5) through the level loader, skipping the menus
  --input FILE       replay scripted touches and keys from FILE (lines like "1.5 tap 640 360")
  --autoplay         play the mission through the input layer and print one result line;
                     exit status 0 on a win, 1 on a loss
  --screenshot FILE  save the last frame as a PNG (windowed runs only)
  --window WxH       window size in pixels, e.g. 720x1280 for portrait (headless: the screen size
                     layout and autoplay see); a window the player resizes is remembered
  --analytics-log FILE  append every analytics event as one JSON line to FILE
  --privacy-url URL  base address of the privacy server (https, or http for a loopback host)
  --help             show this help
)";

// Zero and the empty string stand for "not given": frames 0 means no limit, level 0 means no level
// picked. The seed and the window size are optionals instead, because 0 is a valid seed.
struct Options {
    bool headless = false;
    bool editor = false;
    bool help = false;
    bool autoplay = false;
    int frames = 0;
    int level = 0;
    double dt = 1.0 / 60.0;
    std::optional<uint64_t> seed;
    std::optional<glm::ivec2> window;
    std::string dataDir, assets, lang, platform, scene, input, screenshot, analyticsLog, privacyUrl;
};

// Whole-string numbers only: "10x" or "" are errors, not 10 or 0.
template <class T> std::optional<T> ParseNumber(const std::string& s) {
    // A leading sign is refused before the parse, so "--seed -1" is an error and cannot turn into
    // a huge unsigned number; "+5" is refused too.
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    return ParseNumberText<T>(s);  // " -5" or "1e999" are no numbers either
}

// "720x1280": two whole numbers in a range every backend can open.
std::optional<glm::ivec2> ParseWindowSize(const std::string& s) {
    // The split is at the first x. "720x1280x2" leaves "1280x2" as the height and "x720" leaves an
    // empty width, and ParseNumber rejects both.
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseNumber<int>(s.substr(0, x)), h = ParseNumber<int>(s.substr(x + 1));
    // Both limits are inclusive. StartWindowSize repeats the same numbers for the remembered size,
    // so change them together.
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384) return std::nullopt;
    return glm::ivec2{*w, *h};
}

// Size of a window the player resized in an earlier run, kept in the preferences.
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";

// The order is --window, then the remembered size in a windowed run, then the defaults of
// BackendDesc. Call it after Configure, which points Prefs at --data-dir; earlier, the size would
// be read before that folder is set.
glm::ivec2 StartWindowSize(const Options& o) {
    if (o.window) return *o.window;
    const BackendDesc defaults;
    if (o.headless) return {defaults.width, defaults.height};  // repeatable: never from the preferences
    const int w = Prefs::GetInt(kWindowWidthKey), h = Prefs::GetInt(kWindowHeightKey);
    // The stored pair is used whole or not at all: 800x0 gives the default width as well as the
    // default height.
    if (w >= 16 && h >= 16 && w <= 16384 && h <= 16384) return {w, h};
    return {defaults.width, defaults.height};
}

// An unchanged size is not set again. This only updates the values in Prefs; Finish calls
// Prefs::SaveIfDirty after the last frame.
void RememberWindowSize(glm::ivec2 size) {
    if (Prefs::GetInt(kWindowWidthKey) == size.x && Prefs::GetInt(kWindowHeightKey) == size.y) return;
    Prefs::SetInt(kWindowWidthKey, size.x);
    Prefs::SetInt(kWindowHeightKey, size.y);
}

// Stops at the first bad flag, returning nothing with the reason in error. --help does not end the
// parse, so a bad flag after it still fails. A repeated flag overwrites the earlier value:
// "--frames 5 --frames 9" gives 9.
std::optional<Options> ParseArgs(int argc, char** argv, std::string& error) {
    Options o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits "--flag=value" at the first '=', so "--data-dir=a=b" has the value "a=b". An
        // argument without the leading "--" is kept whole, so "-h=1" ends up as an unknown option.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Without an inline value this takes the next argument and moves the loop's own index past
        // it, so call it once per flag. The next argument is taken whatever it looks like: "--lang
        // --headless" sets the language to "--headless" and leaves headless off.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            error = flag + " needs a value";
            return std::nullopt;
        };
        // True when the flag stands alone. "--headless=1" is refused here, while in "--headless 1"
        // the "1" is read in the next round and reported as an unknown option.
        auto noValue = [&] {
            if (inlineValue) error = flag + " takes no value";
            return !inlineValue;
        };
        if (flag == "--headless") {
            if (!noValue()) return std::nullopt;
            o.headless = true;
        } else if (flag == "--editor") {
            if (!noValue()) return std::nullopt;
            o.editor = true;
        } else if (flag == "--autoplay") {
            if (!noValue()) return std::nullopt;
            o.autoplay = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = ParseNumber<int>(*v);
            if (!n) {
                error = "--frames needs a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            // 0 is accepted and means the same as leaving the flag out, since Step treats a limit
            // of 0 as no limit.
            o.frames = *n;
        } else if (flag == "--level") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = ParseNumber<int>(*v);
            if (!n || *n < 1 || *n > game::Campaign::kLevels) {
                error = "--level needs a level from 1 to " + std::to_string(game::Campaign::kLevels) +
                        ", not '" + *v + "'";
                return std::nullopt;
            }
            o.level = *n;
        } else if (flag == "--dt") {
            auto v = value();
            if (!v) return std::nullopt;
            auto s = ParseNumber<double>(*v);
            // Written as !(*s > 0) rather than *s <= 0 so that NaN is refused too: each comparison
            // with NaN is false, and *s > 1 would let it through.
            if (!s || !(*s > 0) || *s > 1) {
                error = "--dt needs a step in seconds above 0 and at most 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.dt = *s;
        } else if (flag == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            // The test below asks whether the optional holds a number, not whether the number is
            // nonzero, so "--seed 0" is accepted.
            o.seed = ParseNumber<uint64_t>(*v);
            if (!o.seed) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (flag == "--window") {
            auto v = value();
            if (!v) return std::nullopt;
            o.window = ParseWindowSize(*v);
            if (!o.window) {
                error =
                    "--window needs a size WxH between 16 and 16384 pixels, e.g. 720x1280, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--lang" || flag == "--platform" ||
                   flag == "--scene" || flag == "--input" || flag == "--screenshot" ||
                   flag == "--analytics-log" || flag == "--privacy-url") {
            auto v = value();
            if (!v) return std::nullopt;
            // Configure and main read an empty string as "not given", so without this check
            // "--lang=" would be ignored without a word.
            if (v->empty()) {
                error = flag + " needs a non-empty value";
                return std::nullopt;
            }
            // The last arm takes whatever the condition above lets in and no other arm names. A
            // new flag needs an entry in both places, or its value lands in screenshot.
            std::string* field = flag == "--data-dir"        ? &o.dataDir
                                 : flag == "--assets"        ? &o.assets
                                 : flag == "--lang"          ? &o.lang
                                 : flag == "--platform"      ? &o.platform
                                 : flag == "--scene"         ? &o.scene
                                 : flag == "--input"         ? &o.input
                                 : flag == "--analytics-log" ? &o.analyticsLog
                                 : flag == "--privacy-url"   ? &o.privacyUrl
                                                             : &o.screenshot;
            *field = *v;
        } else {
            // No value has been taken on this path, so args[i] is still the flag itself, shown as
            // typed with any "=value" part.
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    return o;
}

// assets/ next to the program, else where an install puts them (bin/../share/rocket-mission),
// else the source tree of a development build.
std::optional<std::string> FindAssets() {
    std::error_code ec;
    // The link leads to the program's real path, so a start through a symlink or from another
    // folder finds the same assets. Where /proc is absent, ec is set and only the source tree is
    // left to try.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /usr/bin/rocket-mission this tries /usr/bin/assets, then
        // /usr/share/rocket-mission/assets.
        for (const fs::path& dir : {exe.parent_path() / "assets",
                                    exe.parent_path().parent_path() / "share" / "rocket-mission" / "assets"})
            if (fs::is_directory(dir, ec)) return fs::weakly_canonical(dir, ec).string();
    }
#ifdef RM_SOURCE_ASSETS
    if (fs::is_directory(RM_SOURCE_ASSETS, ec)) return std::string(RM_SOURCE_ASSETS);
#endif
    return std::nullopt;
}

// The names in build order, joined with ", ", for the message about an unknown --scene. It lists
// only what is registered, so it has to run after RegisterScenes.
std::string SceneNames() {
    std::string out;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
        out += (i ? ", " : "") + SceneManager::NameOf(i);
    return out;
}

// A signal handler may portably write little more than a volatile sig_atomic_t, so OnStopSignal
// only sets this flag. Step reads it after a frame and asks for the quit from ordinary code.
volatile std::sig_atomic_t stopSignal = 0;
// Set by Configure and read by main, which logs it when no --seed was given and hands it to the
// autoplay driver. One number therefore repeats both the random draws and the driver's play.
uint64_t runSeed = 0;
void OnStopSignal(int) { stopSignal = 1; }

// Returns the code it is given so that callers can write "return Fail(...)". The default 2 is for
// bad flags or no way to run here; failures of the run itself pass 1.
int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "rocket-mission: %s\n", message.c_str());
    return code;
}

// Everything that comes from the command line, applied before the first frame. 0 when ready.
int Configure(const Options& o, std::optional<ScriptedInput>& script) {
    Application::SetProductName("rocket-mission");
    Application::SetHeadless(o.headless);
    ParticleEmitter::SetParticlesSimulated(!o.headless);  // nothing draws them
    SceneManager::SetPrepareOnMainThread(o.headless || !MainThread::workersAvailable());
    Application::SetEditor(o.editor);
    // An explicit --platform wins over the editor's default: "--editor --platform android" reports
    // android and still counts as the editor. The web build adds a last else to this same chain,
    // so no statement may come between them.
    if (!o.platform.empty()) {
        auto p = Application::ParsePlatform(o.platform);
        if (!p)
            return Fail("unknown platform '" + o.platform + "' (android, ios, macos, linux, windows, webgl)");
        Application::SetPlatform(*p);
    } else if (o.editor) {
        Application::SetPlatform(RuntimePlatform::LinuxEditor);
    }
#ifdef __EMSCRIPTEN__
    else {
        Application::SetPlatform(RuntimePlatform::WebGL);
    }
#endif
    if (!o.lang.empty()) {
        auto l = Application::ParseLanguage(o.lang);
        if (!l)
            return Fail("unknown language '" + o.lang + "' (a name such as Russian, or a code such as ru)");
        Application::SetSystemLanguage(*l);
    } else {
        Application::SetSystemLanguage(Application::LanguageFromEnvironment());
    }

    if (!o.dataDir.empty()) {
        Application::SetPersistentDataPath(o.dataDir);
        Prefs::SetDirectory(o.dataDir);
    }
    if (Application::persistentDataPath().empty())
        return Fail("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");

    uint64_t seed = 0;
    if (o.seed) {
        seed = *o.seed;
    } else {
        std::random_device rd;
        // Two 32-bit draws fill the upper and lower half of the seed. The cast has to come before
        // the shift, because shifting a 32-bit value by 32 is undefined.
        seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    Random::InitState(seed);
    runSeed = seed;

    if (!o.assets.empty()) {
        // With an error_code, is_directory returns false instead of throwing, so an unreadable
        // path gets the same message as a missing one.
        std::error_code ec;
        if (!fs::is_directory(o.assets, ec)) return Fail("--assets: '" + o.assets + "' is not a folder");
        Resources::SetAssetsRoot(o.assets);
    } else if (auto found = FindAssets()) {
        Resources::SetAssetsRoot(*found);
        Log::Info("Assets from " + *found);
    } else {
        Log::Warning("No assets folder next to the program or in the source tree; use --assets DIR");
    }
    game::CDebug::logLevel();  // the shipped level also holds for lines written to stderr directly
    // The settings are loaded first and the command line's values are put over them afterwards.
    // The event log is opened after its override, so the path from --analytics-log is already in
    // the configuration by then.
    game::GameConfig::Load();
    if (!o.analyticsLog.empty())
        game::GameConfig::Override(game::AnalyticsEventLog::kConfigKey, o.analyticsLog);
    game::AnalyticsEventLog::OpenConfigured();  // a file that cannot be opened is reported; the run goes on
    if (!o.privacyUrl.empty()) {
        if (!game::GDPRWrapper::Policy::IsAllowedBase(o.privacyUrl))
            return Fail("--privacy-url needs an https address (or http for a loopback host), not '" +
                        o.privacyUrl + "'");
        game::GameConfig::Override(game::GDPRWrapper::Policy::kBaseUrlSetting, o.privacyUrl);
    }

    // The script is parsed before any window opens, so a bad line ends the run early with its
    // reason. The result goes straight into the Run, where it stays for as long as Input points at
    // it.
    if (!o.input.empty()) {
        std::ifstream f(o.input, std::ios::binary);
        if (!f) return Fail("--input: cannot read '" + o.input + "'");
        std::stringstream text;
        text << f.rdbuf();
        std::string why;
        script = ScriptedInput::Parse(text.str(), &why);
        if (!script) return Fail("--input: " + o.input + ": " + why);
    }

    game::DisplaySettings::Load();
    game::RegisterScenes();
    game::RegisterMissionSections();
    game::GDPRWrapper::AddWrapperObject::InstallStartupHook();
    // An empty scene list is no mistake of the user's, hence exit code 1. This check and the one
    // for --scene need the registrations above.
    if (SceneManager::sceneCountInBuildSettings() == 0) return Fail("the game registered no scenes", 1);
    if (!o.scene.empty() && !SceneManager::CanLoad(o.scene))
        return Fail("no scene named '" + o.scene + "' (scenes: " + SceneNames() + ")");
    return 0;
}

// What one run keeps between frames; on the heap, since a browser frame loop outlives main().
struct Run {
    Options opts;
    BackendDesc desc;
    std::unique_ptr<Backend> backend;
    // Input holds a plain pointer to whichever of script and autoplay is in use, so neither may be
    // reset or moved before Finish detaches it.
    std::optional<ScriptedInput> script;
    std::optional<game::AutoplayDriver> autoplay;
    // Set only in a windowed run with RM_STAGE_SHOTS. It keeps a reference to the backend, and as
    // a later member it is destroyed first.
    std::optional<StageShots> shots;
    int frame = 0;
    glm::ivec2 screen{0, 0};
};

// One frame; false once the run is over.
bool Step(Run& r) {
    // The limit is tested before the frame. With --frames 3 the frames run at counts 0, 1 and 2,
    // and the fourth call returns false. A quit requested during a frame takes effect here on the
    // next call.
    if (Application::quitRequested() || (r.desc.frames != 0 && r.frame >= r.desc.frames)) return false;
    if (r.opts.headless) Http::WaitForTransfers(Http::kDefaultTimeoutSeconds);
    const double delta = r.backend->NextFrameDelta();
    // With stage shots the measured delta is dropped and game time moves by the fixed step, 1/60 s
    // by default, even if the frame took longer.
    Engine::RunFrame(r.shots ? r.desc.dt : delta);
    if (r.shots) r.shots->AfterFrame();
    const glm::ivec2 now{Screen::width(), Screen::height()};
    if (!r.opts.headless && now != r.screen) RememberWindowSize(now);  // saved with the rest at the end
    r.screen = now;
    if (stopSignal) Application::Quit();
    if (r.autoplay && r.autoplay->finished()) return false;
    ++r.frame;
    return true;
}

// After the last frame: results, screenshot, orderly shutdown. Returns the exit code.
int Finish(Run& r) {
    int code = 0;
    if (r.autoplay) {
        std::printf("%s\n", r.autoplay->ResultLine().c_str());
        std::fflush(stdout);
        code = r.autoplay->finished() ? r.autoplay->ExitCode() : 1;  // stopped before the end
    }
    // This has to come before the shutdowns below, while the backend is still running. A failed
    // save replaces the code of a won autoplay with 1. The path may also be the last.png that main
    // sets for stage shots.
    if (!r.desc.screenshotPath.empty() && !r.backend->SaveScreenshot(r.desc.screenshotPath))
        code = Fail("could not save the screenshot to '" + r.desc.screenshotPath + "'", 1);
    Engine::Shutdown();
    game::AnalyticsEventLog::Close();  // after the quit notification's "EndSession"
    SceneManager::Reset();             // objects destroyed with their hooks, while everything is still alive
    // Placed before SaveIfDirty, like the scene teardown, so that preferences changed by either
    // are part of the one save.
    if (!r.opts.headless) game::DisplaySettings::Remember();
    Prefs::SaveIfDirty();
    // The source lies inside the Run, which is freed soon after this function returns, so the
    // pointer is dropped first.
    Input::SetSource(nullptr);
    r.backend->Shutdown();
    game::FinishAudioContentWork();  // a run that ends while the loader renders its audio
    if (r.opts.headless) {
        // The run's summary, on stdout like the autoplay's result: it is not a log line the level hides.
        std::printf("Headless run ended after %d frames (%.2f s of game time) on a %dx%d screen\n", r.frame,
                    static_cast<double>(Time::time()), Screen::width(), Screen::height());
    }
    return code;
}

}  // namespace

// Conflicting options are refused before anything is set up. Then the order matters: Configure,
// backend creation, Init, input source, first scene, signal handlers, frame loop. Configure fills
// the seed, script and preferences folder that the later steps read.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> opts = ParseArgs(argc, argv, error);
    if (!opts) return Fail(error + "\nTry 'rocket-mission --help'.");
    if (opts->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (opts->autoplay && !opts->input.empty())
        return Fail("--autoplay and --input both drive the input; pick one");
    // RM_AUTOPLAY_STYLE=blind-rhythm or blind-weave plays one stage without watching it.
    const char* styleName = std::getenv("RM_AUTOPLAY_STYLE");
    // An unset variable means "watching". The value is checked with or without --autoplay, so an
    // unknown style stops either kind of run with code 2.
    const auto style = game::AutoplayDriver::StyleNamed(styleName ? styleName : "watching");
    if (!style)
        return Fail(std::string("RM_AUTOPLAY_STYLE is watching, blind-rhythm or blind-weave, not '") +
                    styleName + "'");
    if (opts->level && !opts->scene.empty())
        return Fail("--level and --scene both pick the first scene; pick one");
    if (opts->headless && !opts->screenshot.empty())
        return Fail("--screenshot needs the windowed backend: a headless run draws nothing");

    // Comes before Configure, which asks MainThread whether workers are available.
    MainThread::MarkMainThread();
    auto run = std::make_unique<Run>();
    run->opts = *opts;
    if (const int code = Configure(*opts, run->script)) return code;

    run->backend = opts->headless ? CreateHeadlessBackend() : CreateWindowedBackend();
    if (!run->backend) return Fail("this build has no windowed backend; run with --headless");
    // A headless run makes no icon, which leaves iconSize 0 and no pixels in the description
    // below.
    const engine::TexturePtr icon = opts->headless ? nullptr : game::scenes::MakeAppIcon(64);
    const glm::ivec2 windowSize = StartWindowSize(*opts);
    const char* shotsDir = opts->headless ? nullptr : std::getenv("RM_STAGE_SHOTS");
    // Designated initializers must follow the order in which BackendDesc declares its fields. An
    // explicit --screenshot wins for the path; otherwise RM_STAGE_SHOTS=shots gives
    // "shots/last.png", and with neither it stays empty and Finish saves nothing.
    run->desc = BackendDesc{.title = "Rocket Mission",
                            .iconSize = icon ? icon->width : 0,
                            .iconRgba = icon ? icon->rgba : std::vector<uint8_t>{},
                            .width = windowSize.x,
                            .height = windowSize.y,
                            .headless = opts->headless,
                            .dt = opts->dt,
                            .frames = opts->frames,
                            .screenshotPath = opts->screenshot.empty() && shotsDir
                                                  ? std::string(shotsDir) + "/last.png"
                                                  : opts->screenshot};
#ifdef __EMSCRIPTEN__
    web::InstallPageServices();
    if (!opts->window) web::PageSize(run->desc.width, run->desc.height);  // the page, not a remembered window
#endif
    Backend& backend = *run->backend;
    // Shutdown is called even when Init fails, so a backend has to cope with being shut down half
    // started.
    if (!backend.Init(run->desc)) {
        backend.Shutdown();
        return Fail(opts->headless ? "the headless backend could not start"
                                   : "cannot open a window here (no display?); run with --headless");
    }
    if (!opts->seed) Log::Info("Random seed " + std::to_string(runSeed) + " (--seed repeats this run)");
    if (run->script) Input::SetSource(&*run->script);
    if (opts->autoplay)
        Input::SetSource(&run->autoplay.emplace(game::AutoplayDriver::Options{
            .seed = runSeed, .trace = std::getenv("RM_AUTOPLAY_TRACE") != nullptr, .style = *style}));
    // Level 0 means none was asked for. With neither option the first scene in build order starts;
    // a named one was already checked by Configure.
    if (opts->level)
        game::CustomLevelLoader::LoadLevel(game::Campaign::LevelName(opts->level));
    else if (opts->scene.empty())
        SceneManager::LoadScene(0);
    else
        SceneManager::LoadScene(opts->scene);

    // Installed after Init, so they replace any handler set while the backend started. From here
    // on Ctrl+C ends the run through Finish, which saves the preferences.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Without this the first Step would compare against 0x0 and store the opening size as if the
    // player had resized the window.
    run->screen = {Screen::width(), Screen::height()};
    if (shotsDir) run->shots.emplace(shotsDir, backend);
#ifdef __EMSCRIPTEN__
    // main returns while the page still calls Step, so a unique_ptr here would free the Run too
    // early. The second callback deletes it once Finish has its exit code.
    Run* r = run.release();  // the page's frame loop owns it now
    web::RunFrameLoop([r] { return Step(*r); },
                      [r] {
                          const int code = Finish(*r);
                          delete r;
                          return code;
                      });
    return 0;
#else
    while (Step(*run)) {
    }
    return Finish(*run);
#endif
}
