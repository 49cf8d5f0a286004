// UI layout and pointer routing of 500 widgets, one frame per iteration: 10 panels in fade
// groups, each with a title, a table of 20 buttons (image + label), 3 sliders (track + fill) and
// a toggle (box + check); a finger presses, drags and releases across the widgets.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Raised by the click handler of every button. BuildScene does not zero it, so it goes on counting
// across scene rebuilds within the process.
int clicks = 0;

// Anchors the new rect to the parent's (0, 0) corner, so `pos` is an offset from that corner, in
// the parent's space and not the screen's.
RectTransform* Box(Transform* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    auto* rt = RectTransform::Create(name, parent);
    rt->SetAnchor({0, 0});
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// Returns the number of widgets (objects with a graphic or a selectable) built.
int BuildScene() {
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so each build starts from a reset engine.
    Engine::ResetForTests();
    Application::SetHeadless(true);
    Screen::SetSize(1280, 720);
    int widgets = 0;
    auto* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int p = 0; p < 10; ++p) {
        // Columns 128 apart and 120 wide leave gaps of 8; the last panel (p = 9) sits at x = 64 +
        // 1152 = 1216, within the 1280 wide screen.
        auto* panel = Box(root->transform(), "Panel" + std::to_string(p), {64 + 128.0f * p, 360}, {120, 700});
        panel->gameObject()->AddComponent<FadeGroup>()->alpha = 0.9f;
        panel->gameObject()->AddComponent<Image>()->cornerRadius = 8;
        ++widgets;
        auto* table = Box(panel->transform(), "Table", {60, 400}, {120, 560});
        auto* layout = table->gameObject()->AddComponent<TableLayout>();
        layout->columns = 2;
        layout->cellSize = {56, 26};
        layout->spacing = {2, 2};
        for (int b = 0; b < 20; ++b) {
            auto* cell = Box(table->transform(), "Button" + std::to_string(b), {0, 0}, {56, 26});
            cell->gameObject()->AddComponent<Image>();
            cell->gameObject()->AddComponent<Button>()->onClick += [] { ++clicks; };
            auto* label = RectTransform::Create("Label", cell->transform());
            label->Stretch();
            auto* text = label->gameObject()->AddComponent<Text>();
            text->SetText("<b>" + std::to_string(b) + "</b>");
            // The label is stretched over its whole button, so it is taken out of pointer hits and
            // leaves them to the button's image.
            text->raycastTarget = false;
            widgets += 2;
        }
        // The cells were all created at (0, 0); this spreads them over the two columns once all 20
        // exist.
        layout->Reposition();
        auto* title = Box(panel->transform(), "Title", {60, 680}, {110, 30});
        title->gameObject()->AddComponent<Text>()->SetText("<color=#FFCC00>Panel</color>");
        ++widgets;
        for (int s = 0; s < 3; ++s) {
            auto* track = Box(panel->transform(), "Slider", {60, 40 + 30.0f * s}, {110, 20});
            track->gameObject()->AddComponent<Image>();
            auto* fill = RectTransform::Create("Fill", track->transform());
            fill->Stretch();
            fill->gameObject()->AddComponent<Image>()->raycastTarget = false;
            auto* slider = track->gameObject()->AddComponent<Slider>();
            slider->fillRect = fill;
            slider->SetValue(0.5f);
            widgets += 2;
        }
        auto* toggleBox = Box(panel->transform(), "Toggle", {60, 130}, {40, 40});
        toggleBox->gameObject()->AddComponent<Image>();
        auto* check = RectTransform::Create("Check", toggleBox->transform());
        check->gameObject()->AddComponent<Image>()->raycastTarget = false;
        toggleBox->gameObject()->AddComponent<Toggle>()->graphic = check->gameObject()->GetComponent<Image>();
        // Each panel adds 1 + 40 + 1 + 6 + 2 = 50, so ten panels give 500. The table itself has no
        // graphic and is not counted.
        widgets += 2;
    }
    UiSystem::EnsureRegistered();
    // Laid out once here, outside the timed loops. BM_UiDrawList runs no layout of its own, so it
    // relies on this pass.
    UiSystem::Layout();
    return widgets;
}

// One frame of input: a press, drags, a release, then idle frames.
void FeedInput(int64_t frame) {
    // Eight frames share one press. Frame 10 gives press 1 at (77, 133) and step 2, the drag back.
    // The remainders keep x in 40..1239 and y in 80..679, inside the 1280x720 screen.
    const int64_t press = frame / 8;
    const glm::vec2 pos{40 + static_cast<float>((press * 37) % 1200),
                        80 + static_cast<float>((press * 53) % 600)};
    switch (frame % 8) {
        case 0: Input::PointerDown(0, pos); break;
        // Drags 3 units aside; the next step returns, so the release lands exactly where the press
        // began.
        case 1: Input::PointerMove(0, pos + glm::vec2(3, 0)); break;
        case 2: Input::PointerMove(0, pos); break;
        case 3: Input::PointerUp(0, pos); break;
        default: break;
    }
    Input::BeginFrame();
    Input::ApplyQueued();
}

void BM_UiLayoutAndRouting(benchmark::State& state) {
    const int widgets = BuildScene();
    int64_t frame = 0;
    for (auto _ : state) {
        // Feeding the input is part of the measured time, along with the update.
        FeedInput(frame++);
        UiSystem::Update();
    }
    state.counters["widgets"] = widgets;
    state.counters["clicks"] = clicks;
    Engine::ResetForTests();
}
BENCHMARK(BM_UiLayoutAndRouting)->Unit(benchmark::kMicrosecond);

// What the renderer adds each frame on top: the draw list.
void BM_UiDrawList(benchmark::State& state) {
    BuildScene();
    size_t items = 0;
    for (auto _ : state) {
        items = UiSystem::CollectDrawList().size();
        // Keeps the compiler from dropping the result as unused.
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
    Engine::ResetForTests();
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
