/*
 * Plays the game by feeding one finger to the input layer. Each Poll first sends the release a tap
 * still owes, gives up as stuck past the time limit, then goes to the level when a live
 * GameController exists and to the menus otherwise. In a level the game menu's state settles win
 * or loss; until then the policy covering the controller's state makes the gestures. These share
 * held_, releaseDue_ and fingerPos_, which are never both held and due, so presses and releases
 * stay paired. Once a result is set, Poll does nothing.
 */
#include "game/mission/autoplay_driver.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/game_controller.h"

namespace game {
namespace {
constexpr int kFinger = 0;

std::vector<AutoplayDriver::Policy>& PolicyList() {
    static std::vector<AutoplayDriver::Policy> list;
    return list;
}
}  // namespace

void AutoplayDriver::AddPolicy(Policy policy) {
    for (const auto& p : PolicyList())
        if (p.name == policy.name) return;  // registered once
    PolicyList().push_back(std::move(policy));
}

const std::vector<AutoplayDriver::Policy>& AutoplayDriver::Policies() { return PolicyList(); }

// The first match in registration order wins, so overlapping ranges go to the earlier policy. The
// pointer is into the shared list: a later AddPolicy may move the elements, so don't keep it.
const AutoplayDriver::Policy* AutoplayDriver::PolicyFor(int state) {
    for (const auto& p : PolicyList())
        if (p.covers && p.covers(state)) return &p;
    return nullptr;
}

std::optional<AutoplayDriver::Style> AutoplayDriver::StyleNamed(std::string_view name) {
    if (name == "watching") return Style::Watching;
    if (name == "blind-rhythm") return Style::BlindRhythm;
    if (name == "blind-weave") return Style::BlindWeave;
    return std::nullopt;
}

// The multiplier is odd, so different seeds give different starting states.
AutoplayDriver::AutoplayDriver(Options options)
    : options_(options), rng_(options.seed * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC909ull) {
    RegisterAutoplayPolicies();
    wallStart_ = std::chrono::steady_clock::now();
}

float AutoplayDriver::Random01() {
    // splitmix64: the driver's own stream, so its choices never shift the game's random draws.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly: the largest result is 16777215/16777216,
    // so rounding never yields 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

double AutoplayDriver::now() const { return engine::Time::timeAsDouble(); }

// --- Gestures ---

void AutoplayDriver::Tap(glm::vec2 pos) {
    if (held_ || releaseDue_) return;
    engine::Input::PointerDown(kFinger, pos);
    fingerPos_ = pos;
    // The next Poll sends the PointerUp, at this same position, so the game sees down and up in
    // separate polls.
    releaseDue_ = true;
}

void AutoplayDriver::Hold(glm::vec2 pos) {
    if (held_) return;
    if (releaseDue_) return;  // a tap is still being released
    engine::Input::PointerDown(kFinger, pos);
    fingerPos_ = pos;
    held_ = true;
}

// With the finger up this only presses at pos, and does nothing while a tap's release is due;
// sliding takes a further call.
void AutoplayDriver::MoveTo(glm::vec2 pos) {
    if (!held_) {
        Hold(pos);
        return;
    }
    // An unchanged position sends no event, which is why the policies' slides tremble by a pixel.
    if (pos == fingerPos_) return;
    engine::Input::PointerMove(kFinger, pos);
    fingerPos_ = pos;
}

void AutoplayDriver::Release() {
    if (!held_) return;
    engine::Input::PointerUp(kFinger, fingerPos_);
    held_ = false;
}

// --- What a player sees ---

bool AutoplayDriver::OnScreen(const glm::vec3& world, glm::vec2* screen) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const glm::vec3 p = cam->WorldToScreenPoint(world);
    // The far edges are outside: at width 1080, x = 1079.5 passes and 1080 does not.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= engine::Screen::width() || p.y >= engine::Screen::height())
        return false;
    if (screen) *screen = {p.x, p.y};
    return true;
}

bool AutoplayDriver::WidgetCenter(const engine::SceneObject* widget, glm::vec2* screen) {
    if (!widget || !widget->activeInHierarchy()) return false;
    auto* rect = widget->GetComponent<engine::RectTransform>();
    if (!rect || !rect->laidOut() || !rect->canvas()) return false;
    // A widget in a group faded below half counts as not yet visible, so menus aren't pressed
    // mid-fade.
    if (auto* group = widget->GetComponentInParent<engine::FadeGroup>();
        group && group->EffectiveAlpha() < 0.5f)
        return false;
    if (auto* sel = widget->GetComponent<engine::Selectable>(); sel && !sel->IsInteractable()) return false;
    if (screen) *screen = rect->screenRect().center();
    return true;
}

// --- The frame ---

void AutoplayDriver::Poll() {
    if (finished()) return;
    if (releaseDue_) {
        engine::Input::PointerUp(kFinger, fingerPos_);
        releaseDue_ = false;
    }
    if (engine::Time::realtimeSinceStartup() > options_.maxSeconds) {
        Finish(Result::Stuck);
        return;
    }
    // A controller already marked for destruction counts as gone.
    if (GameController* gc = GameController::instance.Get(); gc && !gc->IsPendingDestroy()) {
        PlayLevel(*gc);
    } else {
        PlayMenus();
    }
}

void AutoplayDriver::PlayMenus() {
    glm::vec2 at;
    // A consent window comes first: agree to it after reading for a moment.
    if (WidgetCenter(engine::SceneObject::Find("AgreeButton"), &at)) {
        const double t = engine::Time::realtimeSinceStartup();
        // A negative time means no press is planned. Seen at 3.0 s with a delay of 1.0, the window
        // is tapped at 4.0 and, if still there, again from 5.0.
        if (consentPressAt_ < 0) consentPressAt_ = t + Reaction(0.8f, 1.5f);
        if (t >= consentPressAt_) {
            if (options_.trace)
                engine::Log::Info("autoplay: agrees in the consent window at " + std::to_string(t) + " s");
            Tap(at);
            consentPressAt_ = t + 1;
        }
        // The play button gets a fresh delay once the window has gone.
        menuPressAt_ = -1;
        return;
    }
    consentPressAt_ = -1;
    // The main menu: press play once it shows (the loaders need nothing).
    engine::SceneObject* play = engine::SceneObject::Find("PlayButton");
    if (!WidgetCenter(play, &at)) {
        menuPressAt_ = -1;
        return;
    }
    const double t = engine::Time::realtimeSinceStartup();
    if (menuPressAt_ < 0) menuPressAt_ = t + Reaction(0.4f, 0.9f);
    if (t >= menuPressAt_) {
        Tap(at);
        menuPressAt_ = t + 2;  // one press; the menu loads the level
    }
}

void AutoplayDriver::PlayLevel(GameController& gc) {
    if (NGameMenu* menu = NGameMenu::Instance.Get()) {
        switch (menu->State()) {
            case NGameMenuState::Win: Finish(Result::Win); return;
            case NGameMenuState::Loss: Finish(Result::Loss); return;
            case NGameMenuState::Normal: break;
            default: return;  // paused or loading: hands off
        }
    }
    // Skipping these end states lets the result line name the stage where the run was lost.
    if (gc.state != stage::kOver && gc.state != stage::kAscentLost) stage_ = gc.state;
    if (memo_.state != gc.state) {
        // On stdout like the result line: a trace asked for is shown whatever the log level.
        if (options_.trace)
            std::printf("autoplay: stage %d at %f s, frame %d\n", gc.state,
                        engine::Time::realtimeSinceStartup(), static_cast<int>(engine::Time::frameCount()));
        // Clears the last stage's timers and plan before the new policy runs; state starts at -1,
        // so the first level frame comes here too.
        memo_ = Memo{};
        memo_.state = gc.state;
        memo_.since = now();
        memo_.nextAction = now();
        // A slide is measured from where the finger went down, so the next policy must start with
        // its own press.
        if (held_) Release();
    }
    if (const Policy* p = PolicyFor(gc.state)) p->step(*this, gc);
}

void AutoplayDriver::Finish(Result r) {
    result_ = r;
    if (held_) Release();
}

std::string AutoplayDriver::ResultLine() const {
    const char* word = result_ == Result::Win     ? "win"
                       : result_ == Result::Loss  ? "loss"
                       : result_ == Result::Stuck ? "stuck"
                                                  : "running";
    // Measured up to this call, so a later call reports more wall time.
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart_);
    char line[128];
    std::snprintf(line, sizeof line, "result=%s stage=%d sim_s=%.1f wall_ms=%lld", word, stage_,
                  engine::Time::realtimeSinceStartup(), static_cast<long long>(wall.count()));
    return line;
}

}  // namespace game
