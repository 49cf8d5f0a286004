#include "engine/ui/immediate_gui.h"

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct State {
    bool created = false;
    bool subscribed = false;
    Engine::HookId begin = 0, end = 0;
    bool open = false;
    bool pass = false;        // between the Ui and UiEnd hooks
    bool built = false;       // the last GUI pass built a frame
    bool everyFrame = false;  // some user draws without asking
    ImmediateGui::Platform platform;
    std::vector<ImFont*> sizes;  // the same face at the sizes developer tools ask for
};

State& S() {
    static State s;
    return s;
}

void CreateContext() {
    State& s = S();
    if (s.created) return;
    s.created = true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window layout is not saved into the working folder
    io.LogFilename = nullptr;
    // A face with Cyrillic too (developer texts include Russian); ImGui's own font otherwise.
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    for (const std::string& path : {Resources::assetsRoot() + "/fonts/DejaVuSans.ttf",
                                    std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        ImFont* base =
            io.Fonts->AddFontFromFileTTF(path.c_str(), 15.0f, &cfg, io.Fonts->GetGlyphRangesCyrillic());
        if (!base) continue;
        s.sizes.push_back(base);
        // Larger faces for tools read at arm's length (log lines, a password field); the largest
        // one keeps to Latin so the atlas stays small.
        if (ImFont* f =
                io.Fonts->AddFontFromFileTTF(path.c_str(), 25.0f, &cfg, io.Fonts->GetGlyphRangesCyrillic()))
            s.sizes.push_back(f);
        if (ImFont* f = io.Fonts->AddFontFromFileTTF(path.c_str(), 40.0f, &cfg)) s.sizes.push_back(f);
        break;
    }
    // The atlas must exist before the first frame; a renderer uploads the same pixels later (and
    // may drop them then: a later renderer builds them again).
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
}

// Headless: a fixed display of the Screen's size, the primary pointer, typed text.
void FeedHeadless() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    float dt = Time::unscaledDeltaTime();
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    glm::vec2 p = Input::mousePosition();
    io.MousePos = ImVec2(p.x, static_cast<float>(Screen::height()) - p.y);
    // A press and its release in consecutive frames still reach ImGui as a click.
    io.MouseDown[0] = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
    if (!Input::inputString().empty()) io.AddInputCharactersUTF8(Input::inputString().c_str());
}

}  // namespace

void ImmediateGui::EnsureRegistered(Use use) {
    State& s = S();
    if (use == Use::EveryFrame) {
        s.everyFrame = true;
        CreateContext();
    }
    if (!s.subscribed) {
        s.subscribed = true;
        Engine::resetting().Subscribe([] {
            State& st = S();
            if (st.open) EndFrame();
            st.begin = st.end = 0;  // the reset drops every hook, and the users re-register
            st.pass = st.built = st.everyFrame = false;
        });
    }
    if (!s.begin)
        s.begin = Engine::AddHook(FramePhase::Ui, [] {
            State& st = S();
            st.pass = true;
            if (st.everyFrame) BeginFrame();
        });
    if (!s.end)
        s.end = Engine::AddHook(FramePhase::UiEnd, [] {
            State& st = S();
            st.pass = false;
            if (!st.open) st.built = false;
            EndFrame();
        });
}

void ImmediateGui::SetPlatform(Platform platform) { S().platform = std::move(platform); }
bool ImmediateGui::hasPlatform() { return static_cast<bool>(S().platform.newFrame); }
bool ImmediateGui::guiPass() { return S().pass; }
bool ImmediateGui::frameOpen() { return S().open; }
bool ImmediateGui::frameBuilt() { return S().built; }

bool ImmediateGui::Open() {
    State& s = S();
    if (!s.open && s.pass) BeginFrame();
    return s.open;
}

ImDrawData* ImmediateGui::drawData() { return S().created ? ImGui::GetDrawData() : nullptr; }

ImFont* ImmediateGui::FontOfSize(float px) {
    State& s = S();
    CreateContext();
    ImFont* best = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    for (ImFont* f : s.sizes)
        if (!best || std::abs(f->FontSize - px) < std::abs(best->FontSize - px)) best = f;
    return best;
}

bool ImmediateGui::wantsPointer() { return S().created && S().built && ImGui::GetIO().WantCaptureMouse; }
bool ImmediateGui::wantsKeyboard() { return S().created && S().built && ImGui::GetIO().WantCaptureKeyboard; }

void ImmediateGui::BeginFrame() {
    State& s = S();
    CreateContext();
    if (s.open) return;
    if (s.platform.newFrame)
        s.platform.newFrame();
    else
        FeedHeadless();
    ImGui::NewFrame();
    s.open = true;
}

void ImmediateGui::EndFrame() {
    State& s = S();
    if (!s.open) return;
    s.open = false;
    s.built = true;
    ImGui::Render();
    if (s.platform.endFrame) s.platform.endFrame();
}

}  // namespace engine
