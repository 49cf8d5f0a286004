/*
 * Turns keys, pad buttons and the left stick into one virtual finger or a focus that moves over
 * buttons. Each update lifts a finger left down by a tap, reads the devices into an Intent,
 * handles the pad's back and pause buttons, then takes one of two paths: a running stage with a
 * known input kind gets taps, holds, slides or panel key presses, and anything else gets focus
 * stepping. held_ and releaseDue_ are not both true, so there is at most one press to lift.
 */
#include "game/mission/device_controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/content/sprite_painter.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/game_controller.h"

namespace game {

namespace {
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

constexpr int kFinger = Input::kDeviceFinger;
constexpr float kSlide = 120;  // pixels the held finger is slid to steer
constexpr float kStickPress = 0.6f;

// The centre of the screen a little below the middle, clear of the corner buttons.
glm::vec2 TapPoint() { return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.42f}; }

bool AnyDown(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKeyDown(k); });
}
bool AnyHeld(std::initializer_list<KeyCode> keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return Input::GetKey(k); });
}

// The stick counts as a d-pad press on the frame it crosses the threshold.
glm::ivec2 StickPress() {
    // Kept between calls, so Read should run once a frame: a second call would find last already
    // past the threshold and report no press. With x going 0.5, 0.7, 0.8 the results are 0, 1, 0,
    // and the stick must fall back to 0.6 or less before it counts again.
    static glm::vec2 last{0};
    const glm::vec2 now = Input::leftStick();
    glm::ivec2 press{0};
    if (std::abs(now.x) > kStickPress && std::abs(last.x) <= kStickPress) press.x = now.x > 0 ? 1 : -1;
    if (std::abs(now.y) > kStickPress && std::abs(last.y) <= kStickPress) press.y = now.y > 0 ? 1 : -1;
    last = now;
    return press;
}
}  // namespace

DeviceControls::Intent DeviceControls::Read() {
    Intent in;
    const auto axis = [](bool neg, bool pos) { return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f); };
    in.steer = {axis(AnyHeld({KeyCode::Left, KeyCode::A}) || Input::GetButton(GamepadButton::DpadLeft),
                     AnyHeld({KeyCode::Right, KeyCode::D}) || Input::GetButton(GamepadButton::DpadRight)),
                axis(AnyHeld({KeyCode::Down, KeyCode::S}) || Input::GetButton(GamepadButton::DpadDown),
                     AnyHeld({KeyCode::Up, KeyCode::W}) || Input::GetButton(GamepadButton::DpadUp))};
    const glm::vec2 stick = Input::leftStick();
    // Keys and the d-pad win over the stick on each axis by itself. Opposite keys held together
    // cancel to 0, which lets the stick decide that axis.
    if (in.steer.x == 0) in.steer.x = stick.x;
    if (in.steer.y == 0) in.steer.y = stick.y;

    in.nav = StickPress();
    if (AnyDown({KeyCode::Left}) || Input::GetButtonDown(GamepadButton::DpadLeft)) in.nav.x = -1;
    if (AnyDown({KeyCode::Right}) || Input::GetButtonDown(GamepadButton::DpadRight)) in.nav.x = 1;
    if (AnyDown({KeyCode::Down}) || Input::GetButtonDown(GamepadButton::DpadDown)) in.nav.y = -1;
    if (AnyDown({KeyCode::Up}) || Input::GetButtonDown(GamepadButton::DpadUp)) in.nav.y = 1;

    in.act = AnyHeld({KeyCode::Space, KeyCode::Return}) || Input::GetButton(GamepadButton::A);
    in.actDown = AnyDown({KeyCode::Space, KeyCode::Return}) || Input::GetButtonDown(GamepadButton::A);
    in.padStart = Input::GetButtonDown(GamepadButton::Start);
    in.padBack = Input::GetButtonDown(GamepadButton::B);
    // The loop does not stop at a match, so of several digits pressed together the highest stays,
    // with 0 the weakest. It needs the digit key codes to be consecutive from Alpha0.
    for (int d = 0; d <= 9; ++d)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d)))
            in.digit = d == 0 ? 10 : d;
    return in;
}

DeviceControls::StageInput DeviceControls::ForState(int state) {
    switch (state) {
        case 4: return StageInput::Tap;
        case 6: return StageInput::StartKey;
        case 8: return StageInput::Symbols;
        case 12:
        case 13:
        case 16:
        case 17:
        case 20:
        case 21:
        case 25: return StageInput::Steer;
        case 30: return StageInput::Hold;
        default: return StageInput::None;
    }
}

// --- The virtual finger ---

void DeviceControls::Tap(glm::vec2 pos) {
    // There is one finger, so a tap is refused while it is down. The touch lasts until the next
    // OnUpdate, which lifts it at the stored position.
    if (held_ || releaseDue_) return;
    Input::PointerDown(kFinger, pos);
    fingerPos_ = pos;
    releaseDue_ = true;
}

void DeviceControls::Hold(glm::vec2 pos) {
    // A tap still waiting for its lift keeps the finger busy. Otherwise the first call only
    // presses, and later calls send a move when the position has changed.
    if (releaseDue_) return;
    if (!held_) {
        Input::PointerDown(kFinger, pos);
        held_ = true;
    } else if (pos != fingerPos_) {
        Input::PointerMove(kFinger, pos);
    }
    fingerPos_ = pos;
}

void DeviceControls::Release() {
    if (!held_) return;
    Input::PointerUp(kFinger, fingerPos_);
    held_ = false;
}

// --- The frame ---

void DeviceControls::OnUpdate() {
    // Comes before the input is handled, so the finger is free again and a new tap or hold can
    // start in this same frame.
    if (releaseDue_) {
        Input::PointerUp(kFinger, fingerPos_);
        releaseDue_ = false;
    }
    const Intent in = Read();
    PadBack(in);

    GameController* gc = GameController::instance.Get();
    NGameMenu* level = NGameMenu::Instance.Get();
    const bool playing = gc && !gc->IsPendingDestroy() && level && level->State() == NGameMenuState::Normal;
    const StageInput kind = playing ? ForState(gc->state) : StageInput::None;
    if (kind != StageInput::None) {
        ShowRing(false);
        StepStage(*gc, kind, in);
        return;
    }
    // Reached as soon as the stage stops taking input, so a finger held at that moment is lifted
    // and a raised panel key goes back down.
    Release();
    PutBackKey();
    StepFocus(in);
}

void DeviceControls::OnDestroy() {
    Release();
    if (releaseDue_) Input::PointerUp(kFinger, fingerPos_);
    releaseDue_ = false;
}

void DeviceControls::PadBack(const Intent& in) {
    if (!in.padStart && !in.padBack) return;
    if (NGameMenu* level = NGameMenu::Instance.Get(); level && !level->IsPendingDestroy()) {
        const NGameMenuState s = level->State();
        // Start only pauses and resumes; B is the back key (it leaves a result for the menu).
        if (in.padBack || s == NGameMenuState::Normal || s == NGameMenuState::Pause) level->OnEscapeClick();
        return;
    }
    // In the main menu B leaves the settings; it never quits the game.
    if (NMenu* menu = NMenu::Instance.Get(); menu && in.padBack && menu->State() == NMenuState::Settings)
        menu->OnEscapeClick();
}

void DeviceControls::StepStage(GameController& gc, StageInput kind, const Intent& in) {
    if (kind != StageInput::Symbols) PutBackKey();
    switch (kind) {
        case StageInput::Tap:
            if (in.actDown) Tap(TapPoint());
            break;
        case StageInput::Hold:
            if (in.act)
                Hold(TapPoint());
            else
                Release();
            break;
        case StageInput::Steer: {
            const glm::vec2 dir = in.steer;
            if (dir == glm::vec2(0)) {
                Release();
                break;
            }
            // A finger slid that way and kept moving by a pixel, so every frame is a moved one.
            jiggle_ = !jiggle_;
            // Cuts the length to 1 but keeps a weaker stick tilt. Right and up together give (1,
            // 1), cut to about (0.71, 0.71), so the finger goes about 85 pixels along each axis; a
            // tilt of 0.5 gives 60.
            const glm::vec2 d = glm::length(dir) > 1 ? glm::normalize(dir) : dir;
            // The first steering frame only presses at the centre, which gives a swipe its
            // starting point; the slide follows from the next frame. ActionState16_17 depends on
            // this, as it measures from where the touch began.
            if (!held_)
                Hold(TapPoint());
            else
                Hold(TapPoint() + d * (kSlide + (jiggle_ ? 1.0f : 0.0f)));
            break;
        }
        case StageInput::StartKey:
        case StageInput::Symbols: StepPanelKeys(gc, in, kind == StageInput::StartKey); break;
        case StageInput::None: break;
    }
}

// The control panel's keys, ordered left to right on the screen.
void DeviceControls::PutBackKey() {
    if (auto* k = liftedKey_.Get()) k->transform()->SetLocalPosition(liftedFrom_);
    liftedKey_ = {};
    chosenKey_ = -1;
}

void DeviceControls::StepPanelKeys(GameController& gc, const Intent& in, bool startKey) {
    if (in.digit < 0 && in.nav == glm::ivec2(0) && !in.actDown) return;
    struct Key {
        int index;
        glm::vec2 at;
    };
    std::vector<Key> keys;  // by index: the digits count along the rows
    for (size_t i = 0; i < gc.buttons.size(); ++i) {
        engine::SceneObject* key = gc.buttons[i].Get();
        if (!key) continue;
        engine::Transform* cap = key->transform()->Find("Cap");
        glm::vec2 at;
        // Keys that OnScreen turns down are left out, so a position in keys may differ from the
        // index in gc.buttons; that is why each entry stores its index.
        if (AutoplayDriver::OnScreen((cap ? cap : key->transform())->position(), &at))
            keys.push_back({static_cast<int>(i), at});
    }
    if (keys.empty()) return;
    const auto find = [&keys](int index) -> const Key* {
        for (const Key& k : keys)
            if (k.index == index) return &k;
        return nullptr;
    };
    // PutBackKey forgets the choice, so it is saved and restored: the key comes down, but the
    // arrows go on from the same place and another press of act can repeat it.
    const auto press = [this](const Key& k) {
        const int chosen = chosenKey_;
        PutBackKey();
        chosenKey_ = chosen;
        Tap(k.at);
    };
    if (startKey) {
        // The start key is the panel's second key; any of the usual presses works.
        if (const Key* k = find(1); k && (in.actDown || in.digit >= 0)) press(*k);
        return;
    }
    // Digit 3 looks for index 2, and the 0 key, read as 10, for index 9. A digit without a key on
    // screen does nothing.
    if (in.digit > 0) {
        if (const Key* k = find(in.digit - 1)) press(*k);
        return;
    }
    const Key* chosen = find(chosenKey_);
    if (in.nav != glm::ivec2(0)) {
        // With nothing chosen yet, the first arrow press takes the first key whatever its
        // direction. Later, a direction with no key that way keeps the choice.
        const Key* next = &keys.front();
        if (chosen) {
            std::vector<glm::vec2> points;
            for (const Key& k : keys) points.push_back(k.at);
            const int i = Nearest(chosen->at, in.nav, points);
            next = i >= 0 ? &keys[static_cast<size_t>(i)] : chosen;
        }
        // Must come before the new lift. If the same key is chosen again, liftedFrom_ would
        // otherwise record the raised position and the key would climb 0.03 with each press.
        PutBackKey();
        chosenKey_ = next->index;
        // The chosen key stands up a little, so the player sees the choice.
        if (engine::SceneObject* key = gc.buttons[static_cast<size_t>(chosenKey_)].Get()) {
            liftedKey_ = key;
            liftedFrom_ = key->transform()->localPosition();
            key->transform()->SetLocalPosition(liftedFrom_ + glm::vec3(0, 0.03f, 0));
        }
    } else if (in.actDown && chosen) {
        press(*chosen);
    }
}

int DeviceControls::Nearest(glm::vec2 from, glm::ivec2 nav, const std::vector<glm::vec2>& points) {
    // The nearest point that way, straying sideways counting double.
    const glm::vec2 dir = glm::normalize(glm::vec2(nav));
    float best = std::numeric_limits<float>::max();
    int pick = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 d = points[i] - from;
        const float along = glm::dot(d, dir);
        // Skips points behind the start and the start itself, whose distance is 0, so the list may
        // include the current item.
        if (along <= 1) continue;
        // The cross product with a unit direction is the sideways distance. Going right, a point
        // at (100, 20) away scores 100 + 40 = 140 and one at (90, 40) scores 90 + 80 = 170, so the
        // first wins; a tie keeps the earlier point.
        const float score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
        if (score < best) {
            best = score;
            pick = static_cast<int>(i);
        }
    }
    return pick;
}

// --- Focus over the shown buttons ---

std::vector<engine::Button*> DeviceControls::FocusCandidates() const {
    std::vector<engine::Button*> all;
    int top = std::numeric_limits<int>::min();
    engine::SceneManager::ForEachLoadedObject([&](engine::SceneObject* obj) {
        auto* b = obj->GetComponent<engine::Button>();
        if (!b || !b->enabled() || !AutoplayDriver::WidgetCenter(obj, nullptr)) return;
        all.push_back(b);
        top = std::max(top, b->GetComponent<engine::RectTransform>()->canvas()->sortingOrder);
    });
    // A panel on a higher canvas covers the ones below it.
    std::erase_if(all, [top](engine::Button* b) {
        return b->GetComponent<engine::RectTransform>()->canvas()->sortingOrder != top;
    });
    return all;
}

void DeviceControls::StepFocus(const Intent& in) {
    // After a touch the ring hides, but focus_ is kept, so the next key or pad input can carry on
    // from the same button.
    if (Input::lastDevice() == engine::InputDevice::Touch) {
        ShowRing(false);
        return;
    }
    const std::vector<engine::Button*> candidates = FocusCandidates();
    engine::Button* current = focus_.Get();
    // A button that was hidden, disabled or covered by a higher canvas since the last frame loses
    // the focus, and the largest one shown takes over.
    if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end())
        current = nullptr;
    if (!current && !candidates.empty()) {
        // The screen's main control first: the largest button (Play, Resume, Next level, Start).
        current =
            *std::max_element(candidates.begin(), candidates.end(), [](engine::Button* a, engine::Button* b) {
                const auto area = [](engine::Button* x) {
                    const glm::vec2 size = x->GetComponent<engine::RectTransform>()->screenRect().size();
                    return size.x * size.y;
                };
                return area(a) < area(b);
            });
    }
    if (current && in.nav != glm::ivec2(0)) {
        std::vector<glm::vec2> points;
        for (engine::Button* b : candidates)
            points.push_back(b->GetComponent<engine::RectTransform>()->screenRect().center());
        const int i =
            Nearest(current->GetComponent<engine::RectTransform>()->screenRect().center(), in.nav, points);
        if (i >= 0) current = candidates[static_cast<size_t>(i)];
    }
    Focus(current);
    if (current && in.actDown) current->Click();
}

void DeviceControls::Focus(engine::Button* button) {
    focus_ = button;
    if (!button) {
        ShowRing(false);
        return;
    }
    engine::SceneObject* ring = ring_.Get();
    // Built on first use, and again if the old ring is gone; the sprite is static and is made once
    // for all rings.
    if (!ring) {
        auto* rt = engine::RectTransform::Create("FocusRing");
        auto* img = rt->gameObject()->AddComponent<engine::Image>();
        static const engine::SpritePtr frame = content::MakeRoundedRect(128, 128, 44, 7);
        img->sprite = frame;
        img->type = engine::ImageType::Sliced;
        img->raycastTarget = false;
        ring = rt->gameObject();
        ring_ = ring;
    }
    if (ring->transform()->parent() != button->transform()) {
        ring->transform()->SetParent(button->transform(), false);
        auto* rt = ring->GetComponent<engine::RectTransform>();
        rt->Stretch();
        rt->SetOffsets({-9, -9}, {9, 9});
    }
    ringTime_ += engine::Time::unscaledDeltaTime();
    // Swings between 0.5 and 1 about once a second (2 pi / 6 is 1.05 s). Unscaled time keeps it
    // beating when the time scale is 0.
    const float pulse = 0.75f + 0.25f * std::sin(ringTime_ * 6.0f);
    ring->GetComponent<engine::Image>()->color = {1.0f, 0.85f, 0.3f, pulse};
    ShowRing(true);
}

void DeviceControls::ShowRing(bool on) {
    if (auto* ring = ring_.Get(); ring && ring->activeSelf() != on) ring->SetActive(on);
}

}  // namespace game
