// Autoplay of the launch stages (states 1-10): pick a rocket on the choice screen, press start,
// tap the tank full, press the panel's start key once the camera is at the desk, and answer
// each symbol once the monitor has stopped shuffling, by pressing the key that shows it.
#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/game_controller.h"

namespace game {
namespace {

// A widget below the rocket-choice panel by its path ("TypePanel/Types/Type1").
engine::SceneObject* ChoiceWidget(GameController& gc, const std::string& path) {
    if (!gc.ChooseRocketsPanel) return nullptr;
    engine::Transform* t = gc.ChooseRocketsPanel->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The choices of one mission, drawn from the seed: a special rocket with a paint now and then,
// otherwise three section variants.
std::vector<std::string> ChoicePlan(AutoplayDriver& d) {
    std::vector<std::string> plan;
    const auto pick = [&d](int n) { return std::to_string(static_cast<int>(d.Random01() * n) % n); };
    if (d.Random01() < 0.3f) {
        const int type = d.Random01() < 0.5f ? 1 : 2;
        plan.push_back("TypePanel/Types/Type" + std::to_string(type));
        plan.push_back((type == 1 ? "ChooseColorPanel" : "ChooseColorPanel2") +
                       std::string("/Swatches/Paint") + pick(4));
    } else {
        plan.push_back("SectionPanel/TopRow/Variant" + pick(3));
        plan.push_back("SectionPanel/CenterRow/Variant" + pick(3));
        plan.push_back("SectionPanel/BottomRow/Variant" + pick(3));
    }
    return plan;
}

void ChooseAndStart(AutoplayDriver& d, GameController& gc) {
    auto& m = d.memo();
    if (d.busy() || d.now() < m.nextAction) return;
    if (m.counter == 0 && m.plan.empty()) m.plan = ChoicePlan(d);
    const std::vector<std::string>& plan = m.plan;
    glm::vec2 at;
    if (m.counter < static_cast<int>(plan.size())) {
        // A choice that is not on screen is skipped (and said, so a changed panel shows up).
        const std::string& path = plan[static_cast<size_t>(m.counter)];
        if (AutoplayDriver::WidgetCenter(ChoiceWidget(gc, path), &at))
            d.Tap(at);
        else
            engine::Log::Warning("autoplay: cannot see the rocket choice '" + path + "'");
        ++m.counter;
        m.nextAction = d.now() + d.Reaction(0.3f, 0.6f);
        return;
    }
    if (AutoplayDriver::WidgetCenter(gc.startButton.Get(), &at)) {
        d.Tap(at);
        m.nextAction = d.now() + 1;
    }
}

void TapFuel(AutoplayDriver& d) {
    auto& m = d.memo();
    if (d.busy() || d.now() < m.nextAction) return;
    // Anywhere in the middle of the screen, away from the pause button in the corner.
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    d.Tap({w * (0.3f + 0.4f * d.Random01()), h * (0.25f + 0.35f * d.Random01())});
    m.nextAction = d.now() + d.Reaction(0.1f, 0.2f);
}

bool TapKey(AutoplayDriver& d, GameController& gc, int index) {
    if (index < 0 || index >= static_cast<int>(gc.buttons.size()) || !gc.buttons[static_cast<size_t>(index)])
        return false;
    // Aim at the key's top, where its symbol is.
    engine::Transform* key = gc.buttons[static_cast<size_t>(index)]->transform();
    engine::Transform* cap = key->Find("Cap");
    glm::vec2 at;
    if (!AutoplayDriver::OnScreen((cap ? cap : key)->position(), &at)) return false;
    d.Tap(at);
    return true;
}

void PressStartKey(AutoplayDriver& d, GameController& gc) {
    auto& m = d.memo();
    if (m.counter == 0) {  // the hint has just appeared: read it, then press
        m.nextAction = d.now() + d.Reaction(0.4f, 0.8f);
        m.counter = 1;
    }
    if (d.busy() || d.now() < m.nextAction) return;
    if (TapKey(d, gc, 1)) m.nextAction = d.now() + 1;
}

// The symbol on the monitor counts once it has stood still for a moment.
void AnswerSymbol(AutoplayDriver& d, GameController& gc) {
    auto& m = d.memo();
    const engine::Image* screen = gc.monitor.Get();
    if (!screen) return;
    const void* shown = screen->sprite.get();
    if (shown != m.seen) {
        m.seen = shown;
        m.seenSince = d.now();
        return;
    }
    if (d.busy() || d.now() - m.seenSince < 0.3 || d.now() < m.nextAction) return;
    for (size_t i = 0; i < gc.symbols.size(); ++i) {
        if (gc.symbols[i].get() != shown) continue;
        if (TapKey(d, gc, static_cast<int>(i))) m.nextAction = d.now() + d.Reaction(0.75f, 0.9f);
        return;
    }
}

void StepLaunchAutoplay(AutoplayDriver& d, GameController& gc) {
    switch (gc.state) {
        case stage::kRocketChoice: ChooseAndStart(d, gc); break;
        case stage::kFuelling: TapFuel(d); break;
        case stage::kStartKey: PressStartKey(d, gc); break;
        case stage::kSymbolAnswer: AnswerSymbol(d, gc); break;
        default: break;  // countdowns, the camera's move and the lift-off need no hands
    }
}

}  // namespace

void RegisterLaunchAutoplay() {
    AutoplayDriver::AddPolicy(
        {.name = "launch", .covers = [](int s) { return s >= 1 && s <= 10; }, .step = StepLaunchAutoplay});
}

}  // namespace game
