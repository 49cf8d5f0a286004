#pragma once
// Keeps the chosen variant of each section of the assembled rocket and shows it on the
// rocket-choice screen. It stores nothing itself: the level controller writes the indices at
// launch and calls LoadRocket on a checkpoint resume.
//   builder->ChooseDefaultRocket();            // variants 0, 0, 0 shown
//   builder->ChooseRocketCenterBitButton(2);   // bound to a panel button, plays "swipe"
//   PlayerPrefsHelper::SetInt(BuildRocketController::kTopKey, builder->topRocketNumber());
// Indices always lie in 0..N-1 (N = baseRocket's topDetail length): a button bound to a missing
// variant or a stored index from a build with more variants is clamped; negative reads 0.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class AbstractRocket;

class BuildRocketController : public engine::Component {
public:
    static constexpr const char* kTopKey = "topRoketNumber";
    static constexpr const char* kCenterKey = "centerRoketNumber";
    static constexpr const char* kBottomKey = "bottomRoketNumber";

    // The assembled rocket of the choice screen; set in the scene.
    engine::Ref<AbstractRocket> baseRocket;

    // The current indices. Setting one changes no visibility (the caller shows the entries).
    int topRocketNumber() const { return topRocketNumber_; }
    int centerRocketNumber() const { return centerRocketNumber_; }
    int bottomRocketNumber() const { return bottomRocketNumber_; }
    void SetTopRocketNumber(int value) { topRocketNumber_ = Clamp(value); }
    void SetCenterRocketNumber(int value) { centerRocketNumber_ = Clamp(value); }
    void SetBottomRocketNumber(int value) { bottomRocketNumber_ = Clamp(value); }

    // Hides every variant, selects 0 in each section and shows it.
    void ChooseDefaultRocket();
    // Hides every variant, then draws top, centre and bottom in that order and shows them.
    void ChooseRandomRocket();
    // Reads the three stored indices (default 0); shows nothing.
    void LoadRocket();
    // Plays "swipe", hides the section's current variant, selects `value` and shows it.
    void ChooseRocketTopBitButton(int value);
    void ChooseRocketCenterBitButton(int value);
    void ChooseRocketBottomBitButton(int value);

    // Number of variants per section (0 without a base rocket).
    int VariantCount() const;

private:
    enum class Section { Top, Center, Bottom };
    int Clamp(int value) const;
    void HideAll();
    void Show(Section s, int index, bool on);
    void ChooseSection(Section s, int& index, int value);

    int topRocketNumber_ = 0;
    int centerRocketNumber_ = 0;
    int bottomRocketNumber_ = 0;
};

}  // namespace game
