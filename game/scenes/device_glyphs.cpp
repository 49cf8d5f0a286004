/*
 * Builds one row of key caps and one of pad buttons at the same spot, and shows the row, or the
 * caller's touch picture, that fits the last input device. MakeDeviceGlyphs creates the rows and
 * stores the handles; Refresh then switches visibility when the component is enabled and on each
 * update.
 */
#include "game/scenes/device_glyphs.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_kit.h"

namespace game::ui {

namespace {
constexpr float kCapHeight = 58;
constexpr float kGap = 10;

// Matches whole names, so other glyphs, such as arrows, get the neutral dark colour.
glm::vec4 PadColor(const std::string& glyph) {
    if (glyph == "A") return {0.22f, 0.72f, 0.36f, 1};
    if (glyph == "B") return {0.86f, 0.26f, 0.24f, 1};
    if (glyph == "X") return {0.25f, 0.45f, 0.90f, 1};
    if (glyph == "Y") return {0.95f, 0.75f, 0.20f, 1};
    return {0.22f, 0.24f, 0.32f, 1};
}

// One row of caps; round pad buttons, or keys as wide as their names.
engine::SceneObject* MakeRow(engine::Transform* parent, const std::string& name,
                             const std::vector<std::string>& caps, bool pad) {
    std::vector<float> widths;
    float total = 0;
    for (const std::string& c : caps) {
        // The size is in bytes, not letters: "▶" takes three in UTF-8 and still gets a round pad
        // button. Longer names grow, so "Space" is 18 * 5 + 30 = 120 wide, while a lone letter
        // stays at the minimum of 58.
        const float w = pad && c.size() <= 3 ? kCapHeight : std::max(kCapHeight, 18.0f * c.size() + 30);
        widths.push_back(w);
        total += w + (widths.size() > 1 ? kGap : 0);
    }
    auto* row = MakeRect(name, parent, {0.5f, 0.5f}, {0, 0}, {total, kCapHeight});
    row->keepLeftToRight = true;  // the left arrow key stays left of the right one
    // `x` is the left edge of the next cap, measured from the row's centre. Widths 120 and 58
    // total 188 with the gap, so the caps are centred at -34 and 65.
    float x = -total * 0.5f;
    for (size_t i = 0; i < caps.size(); ++i) {
        auto* cap = MakeRect("Cap" + std::to_string(i), row->transform(), {0.5f, 0.5f},
                             {x + widths[i] * 0.5f, 0}, {widths[i], kCapHeight});
        auto* face = cap->gameObject()->AddComponent<engine::Image>();
        face->raycastTarget = false;
        face->cornerRadius = pad ? kCapHeight * 0.5f : 12;
        face->color = pad ? PadColor(caps[i]) : glm::vec4{0.93f, 0.94f, 0.97f, 1};
        MakeLabel("Label", cap->transform(), {0.5f, 0.5f}, {0, 2}, {widths[i], kCapHeight}, caps[i], 28,
                  pad ? palette::kText : glm::vec4{0.10f, 0.12f, 0.22f, 1}, engine::TextAnchor::MiddleCenter,
                  true);
        x += widths[i] + kGap;
    }
    return row->gameObject();
}
}  // namespace

void DeviceGlyphs::Refresh() {
    const engine::InputDevice d = engine::Input::lastDevice();
    const auto show = [](const engine::Ref<engine::SceneObject>& obj, bool on) {
        // Skips empty handles, since `touch` may be null, and calls SetActive only on a real
        // change.
        if (auto* o = obj.Get(); o && o->activeSelf() != on) o->SetActive(on);
    };
    show(touch, d == engine::InputDevice::Touch);
    show(keyboard, d == engine::InputDevice::Keyboard);
    show(gamepad, d == engine::InputDevice::Gamepad);
}

DeviceGlyphs* MakeDeviceGlyphs(engine::Transform* parent, glm::vec2 pos, const std::vector<std::string>& keys,
                               const std::vector<std::string>& pad, engine::SceneObject* touch) {
    auto* root = MakeRect("DeviceGlyphs", parent, {0.5f, 0.5f}, pos, {10, kCapHeight});
    auto* glyphs = root->gameObject()->AddComponent<DeviceGlyphs>();
    glyphs->touch = touch;
    glyphs->keyboard = MakeRow(root->transform(), "Keyboard", keys, false);
    glyphs->gamepad = MakeRow(root->transform(), "Gamepad", pad, true);
    // The handles were still empty when the component was added, so this hides the unsuitable rows
    // at once instead of leaving both showing until the next update.
    glyphs->Refresh();
    return glyphs;
}

}  // namespace game::ui
