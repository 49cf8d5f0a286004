// The layer rules of the source tree: only engine/backend/ may include SDL, GL or mixer headers,
// and nothing in engine/ includes a game header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
const std::regex kPlatformHeader(R"(^(SDL2/|SDL[_.]|GL/|GLES\d*/|EGL/|KHR/|glad/|imgui_impl_|backends/imgui_impl_))");

// What a line includes, or "" when it includes nothing.
std::string Included(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, kInclude) ? m[1].str() : std::string();
}

bool IsPlatformHeader(const std::string& h) { return std::regex_search(h, kPlatformHeader); }
bool IsGameHeader(const std::string& h) { return h.rfind("game/", 0) == 0; }

fs::path SourceRoot() { return fs::path(RM_SOURCE_ASSETS).parent_path(); }
}  // namespace

TEST(Layering, TheIncludeMatcherTellsPlatformAndGameHeadersApart) {
    struct Case {
        const char* line;
        bool platform, game;
    };
    const Case cases[] = {
        {"#include <SDL2/SDL.h>", true, false},     {"#include <SDL.h>", true, false},
        {"  #  include \"SDL_mixer.h\"", true, false}, {"#include <GL/gl.h>", true, false},
        {"#include <GLES3/gl3.h>", true, false},    {"#include <EGL/egl.h>", true, false},
        {"#include <imgui_impl_sdl.h>", true, false}, {"#include \"game/mission/game_controller.h\"", false, true},
        {"#include <glm/glm.hpp>", false, false},   {"#include \"engine/core/scene.h\"", false, false},
        {"// #include <SDL.h> is not allowed here", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string h = Included(c.line);
        EXPECT_EQ(!h.empty() && IsPlatformHeader(h), c.platform);
        EXPECT_EQ(!h.empty() && IsGameHeader(h), c.game);
    }
}

TEST(Layering, EngineCodeOutsideBackendsIncludesNoPlatformAndNoGameHeader) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "engine" / "core")) << root;
    std::vector<std::string> offences;
    size_t scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "engine")) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc" && ext != ".inl") continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        const bool backend = rel.rfind("engine/backend/", 0) == 0;
        ++scanned;
        std::ifstream f(entry.path());
        std::string line;
        for (int n = 1; std::getline(f, line); ++n) {
            const std::string h = Included(line);
            if (h.empty()) continue;
            if (IsGameHeader(h) || (!backend && IsPlatformHeader(h)))
                offences.push_back(rel + ":" + std::to_string(n) + ": " + h);
        }
    }
    EXPECT_GT(scanned, 20u);
    for (const std::string& o : offences) ADD_FAILURE() << o;
}
