// The windowed backend on SDL's offscreen driver (real GL through EGL, no display needed):
// the backend test scene is drawn, saved as a PNG, and the picture shows the scene's parts in
// their colours where the scene puts them. Without any display the backend refuses clearly.
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/rect_transform.h"
#include "game/content/mesh_builder.h"
#include "game/scenes/backend_test_controller.h"
#include "game/scenes/backend_test_scene.h"
#include "tests/support/harness.h"

using namespace engine;
using game::BackendTestScene;

namespace {

struct Rgb {
    int r, g, b;
    int Max() const { return std::max(r, std::max(g, b)); }
};

// A decoded screenshot addressed like the screen: origin bottom left, y up.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    bool Load(const std::string& path) {
        // RM_KEEP_SCREENSHOTS=DIR keeps a copy to look at.
        if (const char* keep = std::getenv("RM_KEEP_SCREENSHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(path,
                                       std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!data) return false;
        px.assign(data, data + static_cast<size_t>(w) * h * 4);
        stbi_image_free(data);
        return true;
    }
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb At(glm::vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    template <class Pred> int Count(const UiRect& r, Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

bool Orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90; }
bool Bright(Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; }

UiRect RectOf(const char* path) {
    SceneObject* obj = SceneObject::Find(path);
    if (!obj) {
        ADD_FAILURE() << "no object " << path;
        return {};
    }
    return obj->GetComponent<RectTransform>()->screenRect();
}

UiRect RectBelow(const char* parent, const char* child) {
    SceneObject* p = SceneObject::Find(parent);
    if (!p) {
        ADD_FAILURE() << "no object " << parent;
        return {};
    }
    Transform* t = p->transform()->Find(child);
    if (!t) {
        ADD_FAILURE() << "no object " << parent << "/" << child;
        return {};
    }
    return t->gameObject()->GetComponent<RectTransform>()->screenRect();
}

glm::vec2 ScreenOf(glm::vec3 world) { return glm::vec2(Camera::main()->WorldToScreenPoint(world)); }

// A developer panel in a colour nothing else on screen has, drawn only while `wants`.
class RequestedPanel : public Component {
public:
    bool wants = false;

protected:
    void OnCreate() override { ImmediateGui::EnsureRegistered(ImmediateGui::Use::OnRequest); }
    void OnGui() override {
        if (!wants || !ImmediateGui::Open()) return;
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(120, 120));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 1, 1));
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::End();
        ImGui::PopStyleColor();
    }
};

bool Magenta(Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; }

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = testing_support::MakeTempDir("smoke");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

}  // namespace

TEST_F(WindowSmokeTest, TheBackendTestSceneShowsItsPartsInTheirColours) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
    const std::string shot = dir + "/backend-test.png";
    const int frames = 24;
    SdlBackend backend;
    ASSERT_TRUE(backend.Init({.width = 1280, .height = 720, .frames = frames, .screenshotPath = shot}));
    ASSERT_EQ(Screen::width(), 1280);
    ASSERT_EQ(Screen::height(), 720);
    SceneManager::LoadScene(BackendTestScene::kName);
    h.Step(frames);
    ASSERT_EQ(backend.framesDrawn(), frames);
    ASSERT_TRUE(backend.SaveScreenshot(shot));

    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << shot;
    ASSERT_EQ(pic.w, 1280);
    ASSERT_EQ(pic.h, 720);

    // Not blank: many colours and both dark and bright areas.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (size_t i = 0; i < pic.px.size(); i += 4) {
        int key = (pic.px[i] >> 3) << 10 | (pic.px[i + 1] >> 3) << 5 | (pic.px[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) distinct += (seen[static_cast<size_t>(key)] = true);
    }
    EXPECT_GT(distinct, 500);

    // Sky: the dark blue gradient, lighter towards the bottom, with stars in it.
    Rgb top = pic.At(660, 705), low = pic.At(660, 15);
    EXPECT_GT(top.b, top.r);
    EXPECT_LT(top.Max(), 60);
    EXPECT_GT(low.b, top.b);
    EXPECT_GT(pic.Count({580, 400, 160, 320}, [&](Rgb c) { return c.Max() > top.Max() + 50; }), 3);

    // Rocket: red nose, light body, warm exhaust below (positions from the scene itself).
    SceneObject* rocket = SceneObject::Find(BackendTestScene::kRocket);
    ASSERT_NE(rocket, nullptr);
    Rgb nose = pic.At(ScreenOf(rocket->transform()->TransformPoint({0, 1.3f, 0})));
    EXPECT_GT(nose.r, 80);
    EXPECT_GT(nose.r, 2 * nose.g);
    EXPECT_GT(nose.r, 2 * nose.b);
    Rgb body = pic.At(ScreenOf(rocket->transform()->TransformPoint({0, -0.35f, 0})));
    EXPECT_GT(body.r, 110);
    EXPECT_GT(body.g, 110);
    EXPECT_GT(body.b, 110);
    SceneObject* exhaust = SceneObject::Find(BackendTestScene::kExhaust);
    ASSERT_NE(exhaust, nullptr);
    glm::vec2 nozzle = ScreenOf(exhaust->transform()->position());
    EXPECT_GT(pic.Count({nozzle.x - 60, nozzle.y - 160, 120, 150},
                        [](Rgb c) { return c.r > 200 && c.r > c.b + 60; }),
              300);

    // The spin axis debug line shows above the nose tip.
    glm::vec2 axis = ScreenOf(rocket->transform()->TransformPoint({0, 2.1f, 0}));
    EXPECT_GE(pic.Count({axis.x - 4, axis.y - 4, 8, 8},
                        [](Rgb c) { return c.g > 140 && c.b > 110 && c.r < c.g - 30; }),
              2);

    // The world text above the rocket is drawn.
    glm::vec2 label = ScreenOf(SceneObject::Find("Label")->transform()->position());
    EXPECT_GT(pic.Count({label.x - 150, label.y, 300, 50},
                        [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 190; }),
              50);

    // Panel: rounded, dark blue, with the orange button (its corner cut off) and slider fill.
    UiRect panel = RectOf(BackendTestScene::kPanel);
    Rgb inside = pic.At(panel.x + 30, panel.y + 140);
    EXPECT_GT(inside.b, inside.r);
    EXPECT_LT(inside.Max(), 90);
    UiRect button = RectOf(BackendTestScene::kSoundButton);
    EXPECT_TRUE(Orange(pic.At(button.xMax() - 20, button.center().y)));
    EXPECT_FALSE(Orange(pic.At(button.x + 2, button.y + 2)));
    EXPECT_GT(pic.Count(button, [](Rgb c) { return c.Max() < 70; }), 200);  // dark label and icon
    UiRect fill = RectBelow(BackendTestScene::kSpinSlider, "Fill");
    EXPECT_TRUE(Orange(pic.At(fill.center())));

    // The immediate GUI's debug window: a neutral grey body over the blue sky, green frame time.
    auto* ctl = FindObjectOfType<game::BackendTestController>();
    ASSERT_NE(ctl, nullptr);
    const glm::vec2 mn = ctl->debugWindowMin, mx = ctl->debugWindowMax;  // from the top left
    ASSERT_GT(mx.x - mn.x, 60);
    const UiRect gui{mn.x, 720 - mx.y, mx.x - mn.x, mx.y - mn.y};
    Rgb guiBody = pic.At(gui.x + 6, gui.y + 6);
    EXPECT_LE(std::abs(guiBody.b - guiBody.r), 6);
    EXPECT_GT(pic.Count(gui, [](Rgb c) { return c.g > 170 && c.r < 170 && c.b < 190; }), 20);

    // Every script's sample text is drawn as light glyphs in its row.
    for (const char* script : BackendTestScene::kScripts) {
        SCOPED_TRACE(script);
        std::string row = std::string("Row ") + script;
        UiRect r = RectBelow(row.c_str(), (std::string("Text ") + script).c_str());
        EXPECT_GT(pic.Count(r, Bright), 60);
    }
    // Rich text: the cyan word of the Latin row.
    UiRect latin = RectBelow("Row Latin", "Text Latin");
    EXPECT_GT(pic.Count(latin, [](Rgb c) { return c.b > 200 && c.g > 170 && c.r < 170; }), 20);
    backend.Shutdown();
}

// The GUI is made and drawn only while a tool asks for it; once it stops, its last frame is
// not drawn again.
TEST_F(WindowSmokeTest, AToolThatDrawsOnRequestIsOnScreenOnlyWhileItAsks) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    SdlBackend backend;
    ASSERT_TRUE(backend.Init({.width = 320, .height = 240}));
    auto* panel = SceneObject::Create("Panel")->AddComponent<RequestedPanel>();
    const UiRect where{30, 240 - 130, 100, 100};  // inside the panel, from the bottom left
    auto panelPixels = [&](const char* name) {
        h.Step();  // a window ImGui has not shown before appears on its second frame
        backend.CaptureNextFrame();
        h.Step();
        const std::string shot = dir + "/" + name;
        Picture pic;
        EXPECT_TRUE(backend.SaveScreenshot(shot) && pic.Load(shot)) << shot;
        return pic.Count(where, Magenta);
    };
    EXPECT_EQ(panelPixels("hidden.png"), 0);
    EXPECT_FALSE(ImmediateGui::frameBuilt());
    panel->wants = true;
    EXPECT_EQ(panelPixels("shown.png"), 100 * 100);
    EXPECT_TRUE(ImmediateGui::frameBuilt());
    panel->wants = false;
    EXPECT_EQ(panelPixels("gone.png"), 0);
    EXPECT_FALSE(ImmediateGui::frameBuilt());
    backend.Shutdown();
}

TEST_F(WindowSmokeTest, APortraitWindowDrawsTheSceneToItsOwnSize) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
    const std::string shot = dir + "/portrait.png";
    SdlBackend backend;
    ASSERT_TRUE(backend.Init({.width = 540, .height = 960, .frames = 3, .screenshotPath = shot}));
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    SceneManager::LoadScene(BackendTestScene::kName);
    h.Step(3);
    ASSERT_TRUE(backend.SaveScreenshot(shot));
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    EXPECT_EQ(pic.w, 540);
    EXPECT_EQ(pic.h, 960);
    // The canvas follows the screen: the button is where the layout put it, in its colour.
    UiRect button = RectOf(BackendTestScene::kSoundButton);
    ASSERT_GT(button.width, 0);
    EXPECT_LE(button.xMax(), 541);
    EXPECT_TRUE(Orange(pic.At(button.xMax() - button.width * 0.06f, button.center().y)));
    backend.Shutdown();
}

// Handing the opaque meshes to the driver ahead of the rest of the frame changes no pixel.
TEST_F(WindowSmokeTest, AnEarlyHandOverOfTheOpaqueMeshesLeavesThePictureAsItWas) {
    std::vector<uint8_t> pictures[2];
    for (int flush = 0; flush < 2; ++flush) {
        testing_support::Harness h;
        Application::SetHeadless(false);
        SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
        const std::string shot = dir + "/flush" + std::to_string(flush) + ".png";
        setenv("RM_FLUSH_OPAQUE", flush ? "1" : "0", 1);
        SdlBackend backend;
        const bool opened = backend.Init({.frames = 3, .screenshotPath = shot});
        unsetenv("RM_FLUSH_OPAQUE");
        ASSERT_TRUE(opened);
        SceneManager::LoadScene(BackendTestScene::kName);
        h.Step(1);
        // Particles are the one part that differs from run to run.
        for (ParticleEmitter* e : FindObjectsOfType<ParticleEmitter>()) e->gameObject()->SetActive(false);
        h.Step(2);
        ASSERT_GT(backend.renderer()->sceneStats().drawCalls, 1);
        ASSERT_TRUE(backend.SaveScreenshot(shot));
        Picture pic;
        ASSERT_TRUE(pic.Load(shot));
        pictures[flush] = pic.px;
        backend.Shutdown();
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Meshes wholly outside the view are not sent after their first frame; one reaching in from beyond
// the screen's edge is sent and shows, and a blended one at alpha 0 is skipped without a trace.
TEST_F(WindowSmokeTest, OnlyMeshesThatCanShowAreSent) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
    SdlBackend backend;
    const std::string shot = dir + "/culled.png";
    ASSERT_TRUE(backend.Init({.frames = 3, .screenshotPath = shot}));
    SceneManager::LoadScene(BackendTestScene::kName);
    h.Step(2);
    const GlSceneRenderer::Stats before = backend.renderer()->sceneStats();
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto magenta = Material::Create("Magenta", {1, 0, 1, 1});
    magenta->unlit = true;
    auto clear = Material::Create("Clear", {0, 1, 0, 0});
    clear->unlit = true;
    const float midY = static_cast<float>(Screen::height()) / 2;
    auto place = [&](const char* name, glm::vec3 at, const MaterialPtr& m) {
        auto* obj = SceneObject::Create(name);
        obj->transform()->SetPosition(at);
        auto* r = obj->AddComponent<MeshRenderer>();
        r->mesh = game::content::MakeBox(glm::vec3(1));
        r->SetSharedMaterial(m);
    };
    // Behind the camera, beyond the left edge, and centred on the left edge.
    place("Behind", cam->transform()->position() - cam->transform()->Forward() * 3.0f, magenta);
    place("Beside", cam->ScreenToWorldPoint({-static_cast<float>(Screen::width()) / 2, midY, 4}), magenta);
    place("AtTheEdge", cam->ScreenToWorldPoint({0, midY, 4}), magenta);
    place("Invisible", cam->ScreenToWorldPoint({static_cast<float>(Screen::width()) / 2, midY, 2}), clear);
    h.Step(2);  // the first frame sends each new mesh once
    const GlSceneRenderer::Stats& after = backend.renderer()->sceneStats();
    EXPECT_EQ(after.culled - before.culled, 3);
    EXPECT_EQ(after.meshes - before.meshes, 1);
    ASSERT_TRUE(backend.SaveScreenshot(shot));
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    EXPECT_TRUE(Magenta(pic.At(2, static_cast<int>(midY))));
    const Rgb middle = pic.At(Screen::width() / 2, static_cast<int>(midY));
    EXPECT_FALSE(middle.g > 200 && middle.r < 60 && middle.b < 60);
    backend.Shutdown();
}

TEST_F(WindowSmokeTest, TheSameShadersRunOnOpenGlEs) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    std::string errors;
    Log::MessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors += text + "\n";
    });
    SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
    setenv("RM_GLES", "1", 1);
    SdlBackend backend;
    const std::string shot = dir + "/gles.png";
    const bool opened = backend.Init({.frames = 3, .screenshotPath = shot});
    unsetenv("RM_GLES");
    ASSERT_TRUE(opened);
    ASSERT_TRUE(backend.window()->gles());
    SceneManager::LoadScene(BackendTestScene::kName);
    h.Step(3);
    ASSERT_TRUE(backend.SaveScreenshot(shot));
    EXPECT_EQ(errors, "");  // every program compiled and linked as GLSL ES 3.00
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    UiRect button = RectOf(BackendTestScene::kSoundButton);
    EXPECT_TRUE(Orange(pic.At(button.xMax() - 20, button.center().y)));
    SceneObject* rocket = SceneObject::Find(BackendTestScene::kRocket);
    Rgb nose = pic.At(ScreenOf(rocket->transform()->TransformPoint({0, 1.3f, 0})));
    EXPECT_GT(nose.r, 2 * nose.g);
    backend.Shutdown();
}

TEST_F(WindowSmokeTest, WithoutADisplayInitFailsNamingHeadless) {
    testing_support::Harness h;
    for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(var);
    std::string logged;
    Log::MessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) logged += text;
    });
    SdlBackend backend;
    EXPECT_FALSE(backend.Init({}));
    EXPECT_NE(logged.find("--headless"), std::string::npos) << logged;
    EXPECT_EQ(backend.window(), nullptr);
    backend.Shutdown();
}

// A run that quits by itself before its frame count (Exit, Escape on the menu) still saves the
// last frame it drew.
TEST_F(WindowSmokeTest, AQuitBeforeTheLastFrameStillSavesTheScreenshot) {
    testing_support::Harness h;
    Application::SetHeadless(false);
    SceneManager::SetBuildList({{.name = BackendTestScene::kName, .build = BackendTestScene::Build}});
    const std::string shot = dir + "/quit.png";
    SdlBackend backend;
    ASSERT_TRUE(backend.Init({.width = 320, .height = 240, .frames = 600, .screenshotPath = shot}));
    SceneManager::LoadScene(BackendTestScene::kName);
    h.Step(3);
    Application::Quit();  // as a button does during a frame, before that frame is drawn
    h.Step();
    EXPECT_TRUE(backend.SaveScreenshot(shot));
    Application::ClearQuitRequest();
    Picture pic;
    ASSERT_TRUE(pic.Load(shot));
    EXPECT_EQ(pic.w, 320);
}
