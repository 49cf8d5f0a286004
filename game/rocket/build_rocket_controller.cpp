/*
 * Tracks one index per rocket section and switches the matching scene objects on and off. Clamp
 * bounds the indices by the length of the top array, and Show is the single place that touches
 * visibility. Changing a selection means hiding the old entry, storing the new index and showing
 * it, in that order. Loading only stores indices, so showing them is a separate step.
 */
#include "game/rocket/build_rocket_controller.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/flow/flow_sounds.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/abstract_rocket.h"

namespace game {

int BuildRocketController::VariantCount() const {
    return baseRocket ? static_cast<int>(baseRocket->topDetail.size()) : 0;
}

// With 3 variants, 5 becomes 2 and -1 becomes 0. Without variants the result is 0, which Show then
// ignores.
int BuildRocketController::Clamp(int value) const {
    const int n = VariantCount();
    if (value < 0 || n <= 0) return 0;
    return std::min(value, n - 1);
}

void BuildRocketController::Show(Section s, int index, bool on) {
    if (!baseRocket) return;
    auto& list = s == Section::Top      ? baseRocket->topDetail
                 : s == Section::Center ? baseRocket->centerDetail
                                        : baseRocket->bottomDetail;
    // The centre and bottom arrays are meant to match the top one; a shorter one is skipped.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    // An empty slot in the array is skipped, so a section may have an index selected and show
    // nothing.
    if (auto* obj = list[static_cast<size_t>(index)].Get()) obj->SetActive(on);
}

void BuildRocketController::HideAll() {
    const int n = VariantCount();
    for (int i = 0; i < n; ++i) {
        Show(Section::Top, i, false);
        Show(Section::Center, i, false);
        Show(Section::Bottom, i, false);
    }
}

void BuildRocketController::ChooseDefaultRocket() {
    HideAll();
    topRocketNumber_ = 0;
    Show(Section::Top, 0, true);
    centerRocketNumber_ = 0;
    Show(Section::Center, 0, true);
    bottomRocketNumber_ = 0;
    Show(Section::Bottom, 0, true);
}

void BuildRocketController::ChooseRandomRocket() {
    HideAll();
    const int n = VariantCount();
    // Clamp keeps the result a valid index whatever the draw returns at the upper end, and gives 0
    // when there are no variants.
    topRocketNumber_ = Clamp(engine::Random::Range(0, n));
    Show(Section::Top, topRocketNumber_, true);
    centerRocketNumber_ = Clamp(engine::Random::Range(0, n));
    Show(Section::Center, centerRocketNumber_, true);
    bottomRocketNumber_ = Clamp(engine::Random::Range(0, n));
    Show(Section::Bottom, bottomRocketNumber_, true);
}

// The setters clamp against baseRocket as it is now, so it must be set before this call; without
// it all three indices become 0.
void BuildRocketController::LoadRocket() {
    SetTopRocketNumber(PlayerPrefsHelper::GetInt(kTopKey, 0));
    SetCenterRocketNumber(PlayerPrefsHelper::GetInt(kCenterKey, 0));
    SetBottomRocketNumber(PlayerPrefsHelper::GetInt(kBottomKey, 0));
}

void BuildRocketController::ChooseSection(Section s, int& index, int value) {
    FlowSounds::Play("swipe");
    // index refers to the member itself, so the old variant must be hidden before the next line
    // overwrites it.
    Show(s, index, false);
    index = Clamp(value);
    Show(s, index, true);
}

void BuildRocketController::ChooseRocketTopBitButton(int value) {
    ChooseSection(Section::Top, topRocketNumber_, value);
}
void BuildRocketController::ChooseRocketCenterBitButton(int value) {
    ChooseSection(Section::Center, centerRocketNumber_, value);
}
void BuildRocketController::ChooseRocketBottomBitButton(int value) {
    ChooseSection(Section::Bottom, bottomRocketNumber_, value);
}

}  // namespace game
