// The layer rules of the source tree: only engine/backend/ may include SDL, GL or mixer headers,
// nothing in engine/ includes a game header, engine modules other than the backends never include
// a backend header, and the game reaches the backends only through app/. The central engine
// files also prove the first rules at compile time (incomplete-type checks).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Captures the path between quotes or angle brackets. Anchored to the start of the line with only
// blanks allowed before the #, so an include behind // does not match.
const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
// Matches the start of the included path, with upper and lower case told apart: SDL.h and
// SDL_mixer.h both match through SDL[_.], while glm/glm.hpp does not match GL/.
const std::regex kPlatformHeader(
    R"(^(SDL2/|SDL[_.]|GL/|GLES\d*/|EGL/|KHR/|glad/|imgui_impl_|backends/imgui_impl_))");

// What a line includes, or "" when it includes nothing.
std::string Included(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, kInclude) ? m[1].str() : std::string();
}

bool IsPlatformHeader(const std::string& h) { return std::regex_search(h, kPlatformHeader); }
// rfind with position 0 can only match at the very start, so this is a prefix test that does not
// search the rest of the string.
bool IsGameHeader(const std::string& h) { return h.rfind("game/", 0) == 0; }
bool IsBackendHeader(const std::string& h) { return h.rfind("engine/backend/", 0) == 0; }

// Why `rel` may not include `h`, or "" when it may.
std::string Offence(const std::string& rel, const std::string& h) {
    // A backend file is inside the engine too, so both flags are set for it: it may include
    // platform headers but still no game header. The rules are tried in order and the first one
    // broken gives the reason.
    const bool inBackend = rel.rfind("engine/backend/", 0) == 0;
    const bool inEngine = rel.rfind("engine/", 0) == 0;
    const bool inApp = rel.rfind("app/", 0) == 0;
    if (IsPlatformHeader(h) && !inBackend) return "platform header outside engine/backend";
    if (IsGameHeader(h) && inEngine) return "game header in the engine";
    if (IsBackendHeader(h) && !inBackend && !inApp) return "backend header outside the backends and app";
    return "";
}

// The root is one level above the folder the build passes in. That path must not end in a slash,
// or parent_path would return the folder itself.
fs::path SourceRoot() { return fs::path(RM_SOURCE_ASSETS).parent_path(); }
}  // namespace

TEST(Layering, TheIncludeMatcherTellsPlatformAndGameHeadersApart) {
    struct Case {
        const char* line;
        bool platform, game;
    };
    const Case cases[] = {
        {"#include <SDL2/SDL.h>", true, false},
        {"#include <SDL.h>", true, false},
        {"  #  include \"SDL_mixer.h\"", true, false},
        {"#include <GL/gl.h>", true, false},
        {"#include <GLES3/gl3.h>", true, false},
        {"#include <EGL/egl.h>", true, false},
        {"#include <imgui_impl_sdl.h>", true, false},
        {"#include \"game/mission/game_controller.h\"", false, true},
        {"#include <glm/glm.hpp>", false, false},
        {"#include \"engine/core/scene.h\"", false, false},
        {"// #include <SDL.h> is not allowed here", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The commented-out include in the last row gives an empty string here, which must count
        // as neither kind of header.
        const std::string h = Included(c.line);
        EXPECT_EQ(!h.empty() && IsPlatformHeader(h), c.platform);
        EXPECT_EQ(!h.empty() && IsGameHeader(h), c.game);
    }
}

TEST(Layering, TheRulesTellWhoMayIncludeWhat) {
    struct Case {
        const char* file;
        const char* header;
        bool allowed;
    };
    // The refused rows include the close calls: app/ may use a backend header but not SDL itself,
    // and a backend may use SDL but not a game header.
    const Case cases[] = {
        {"engine/backend/sdl/sdl_window.cpp", "SDL.h", true},
        {"engine/core/engine.cpp", "SDL.h", false},
        {"game/mission/hoop.cpp", "GL/gl.h", false},
        {"app/main.cpp", "SDL.h", false},
        {"engine/ui/text.cpp", "game/mission/game_controller.h", false},
        {"engine/backend/sdl/sdl_backend.cpp", "game/scenes/scene_list.h", false},
        {"engine/render/camera.cpp", "engine/backend/backend.h", false},
        {"game/scenes/level_scene.cpp", "engine/backend/sdl/gl_api.h", false},
        {"app/main.cpp", "engine/backend/backend.h", true},
        {"engine/backend/sdl/gl_renderer.cpp", "engine/backend/sdl/gl_api.h", true},
        {"game/mission/hoop.cpp", "engine/core/scene.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offence(c.file, c.header).empty(), c.allowed) << c.file << " " << c.header;
}

TEST(Layering, NoSourceIncludesAcrossTheLayerRules) {
    const fs::path root = SourceRoot();
    // Stops here with the path in the message if the root is wrong; the directory walk below would
    // throw on a missing folder.
    ASSERT_TRUE(fs::is_directory(root / "engine" / "core")) << root;
    std::vector<std::string> offences;
    size_t scanned = 0;
    for (const char* top : {"engine", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".inl") continue;
            // Offence compares prefixes such as "engine/backend/", so the path must be relative to
            // the root and written with forward slashes.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            ++scanned;
            std::ifstream f(entry.path());
            std::string line;
            // Counts from 1, so that an offence reads as file and line the way an editor shows
            // them.
            for (int n = 1; std::getline(f, line); ++n) {
                const std::string h = Included(line);
                if (h.empty()) continue;
                if (const std::string why = Offence(rel, h); !why.empty())
                    offences.push_back(rel + ":" + std::to_string(n) + ": " + h + " (" + why + ")");
            }
        }
    }
    // Without a lower bound, a walk that found hardly any files would report no offences and pass.
    EXPECT_GT(scanned, 200u);
    // Reports each offence as a failure of its own, so one run shows them all.
    for (const std::string& o : offences) ADD_FAILURE() << o;
}
