#include "game/scenes/level/mission_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/alpha_tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/n_game_menu.h"
#include "game/mission/game_controller.h"
#include "game/mission/stage.h"
#include "game/mission/tap_indicator_fuel.h"
#include "game/scenes/device_glyphs.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/ui_kit.h"

namespace game {
namespace {

constexpr glm::vec4 kFuelColor{1.0f, 0.62f, 0.12f, 1};
constexpr glm::vec4 kIndicatorColor{1.0f, 0.86f, 0.35f, 1};

// Sorting orders: the stage HUD, then the blackout over the world and the stage HUD; the level
// scene keeps its menu canvas above these.
constexpr int kHudOrder = 5;
constexpr glm::vec2 kHintSize{940, 84};           // two lines of caption
constexpr glm::vec2 kHintSizePortrait{650, 124};  // three
constexpr float kBelowTopBarTall = -200;          // a portrait hint's centre, clear of the timer and pause
constexpr float kAboveGaugeTall = 230;            // and clear of the fuel gauge at the bottom
constexpr int kBlackoutOrder = 10;                // above the rocket-choice canvas (8), below the menu (20)

engine::Image* Fill(engine::Transform* parent, const char* name, glm::vec4 color, float radius) {
    auto* rt = ui::MakeFill(name, parent);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

// Shows the timer only while it counts in a stage that shows it: a value that has stood still for a
// moment belongs to a stage that is over or has not begun (the separation, the landing), and the
// symbol task counts on the desk.
class TimerWhileCounting : public engine::Component {
protected:
    void OnLateUpdate() override {
        const GameController* gc = GameController::instance.Get();
        auto* label = GetComponent<engine::Text>();
        auto* panel = GetComponent<engine::Image>();
        if (!gc || !label || !panel) return;
        if (gc->timer != last_) {
            last_ = gc->timer;
            still_ = 0;
        } else {
            still_ += engine::Time::deltaTime();  // paused: game time stands still too
        }
        const bool show =
            GameController::ShowsTimer(gc->state) && !label->text().empty() && still_ < kStillSeconds;
        label->SetEnabled(show);
        panel->SetEnabled(show);
    }

private:
    static constexpr float kStillSeconds = 0.5f;
    float last_ = -1;
    float still_ = kStillSeconds;
};

// The stage HUD stands aside while the win or loss panel shows: the panel says how the mission
// ended, and a gauge or hint left behind its dimmer reads as part of it.
class ClearUnderResultPanels : public engine::Component {
protected:
    void OnLateUpdate() override {
        const NGameMenu* menu = NGameMenu::Instance.Get();
        const NGameMenuState s = menu ? menu->State() : NGameMenuState::Normal;
        if (auto* group = GetComponent<engine::FadeGroup>())
            group->alpha = s == NGameMenuState::Win || s == NGameMenuState::Loss ? 0.0f : 1.0f;
    }
};

void BuildTimer(GameController& gc, engine::Transform* hud) {
    // One object for the panel and its text, so hiding the label hides the panel too.
    auto* rt = ui::MakeRect("Timer", hud, {0.5f, 1}, {0, -58}, {210, 84});
    auto* panel = rt->gameObject()->AddComponent<engine::Image>();
    panel->color = ui::palette::kShade;
    panel->cornerRadius = 26;
    panel->raycastTarget = false;
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText("00:00");
    label->fontSize = 54;
    label->bold = true;
    label->wrap = false;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = ui::palette::kText;
    label->raycastTarget = false;
    rt->gameObject()->AddComponent<TimerWhileCounting>();
    gc.timerLabel = label;
}

// Where the countdown stands: big in the middle, or smaller aside while the middle holds what the
// player must watch (the desk's monitor and keys, the docking cross-hair).
class CountdownPlacement : public engine::Component {
protected:
    void OnCreate() override { fit_ = gameObject()->AddComponent<ui::FitFontToWidth>(); }
    void OnLateUpdate() override {
        const GameController* gc = GameController::instance.Get();
        const int s = gc ? gc->state : 0;
        const bool desk = s >= stage::kStartKey && s <= stage::kSymbolSolved;
        const bool aside = desk || (s >= stage::kDockingSetUp && s <= stage::kDocked);
        const bool tall = ui::ResponsiveLayout::IsPortrait();
        // The ascent's two hints fill the top of a wide screen down to the middle: its count goes
        // below them, beside the rocket and away from the hand.
        const bool ascent = s >= stage::kAscentSetUp && s <= stage::kAscent;
        // A tall desk view leaves the ground between the pad and the desk clear, below the rocket.
        const ui::RectPlacement& p = aside    ? (!tall  ? kAsideWide
                                                 : desk ? kDeskTall
                                                        : kAsideTall)
                                     : tall   ? kMiddleTall
                                     : ascent ? kBelowHintsWide
                                              : kMiddleWide;
        auto* rt = engine::RectTransform::Of(gameObject());
        rt->SetAnchor(p.anchor);
        rt->anchoredPosition = p.pos;
        rt->sizeDelta = p.size;
        if (fit_) fit_->maxFontSize = aside ? 140 : 190;  // "3, 2, 1" full size, words less
    }

private:
    static constexpr ui::RectPlacement kMiddleWide{
        .anchor = {0.5f, 0.5f}, .pos = {0, 60}, .size = {700, 260}};
    static constexpr ui::RectPlacement kMiddleTall{
        .anchor = {0.5f, 0.5f}, .pos = {0, 60}, .size = {620, 260}};
    static constexpr ui::RectPlacement kAsideWide{.anchor = {0, 1}, .pos = {115, -290}, .size = {210, 200}};
    static constexpr ui::RectPlacement kAsideTall{.anchor = {0.5f, 1}, .pos = {0, -340}, .size = {420, 200}};
    static constexpr ui::RectPlacement kDeskTall{.anchor = {0.5f, 0.43f}, .pos = {0, 0}, .size = {420, 200}};
    static constexpr ui::RectPlacement kBelowHintsWide{
        .anchor = {0, 0.5f}, .pos = {170, -70}, .size = {260, 200}};
    engine::Ref<ui::FitFontToWidth> fit_;
};

void BuildCountdown(GameController& gc, engine::Transform* hud) {
    auto* text = ui::MakeLabel("Countdown", hud, {0.5f, 0.5f}, {0, 60}, {700, 260}, "", 190,
                               ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    text->wrap = false;
    text->gameObject()->AddComponent<CountdownPlacement>();
    auto* tween = text->gameObject()->AddComponent<engine::AlphaTween>();
    tween->from = 1;
    tween->to = 0;
    tween->duration = 0.95f;
    tween->ignoreTimeScale = false;
    tween->method = engine::TweenMethod::EaseIn;
    tween->SetEnabled(false);
    gc.countdown = text;
}

// The fuel gauge's danger zone: the fuel the rest of the ascent burns (all of it while the tank
// is filled). A tank that ends in the zone runs dry before the top; above it, the gap stays as
// the fuel and the time run down together.
class FuelReserveZone : public engine::Component {
public:
    engine::Ref<engine::RectTransform> zone;

protected:
    void OnLateUpdate() override {
        const GameController* gc = GameController::instance.Get();
        engine::RectTransform* z = zone.Get();
        if (!gc || !z || !gc->MaxFuelTank) return;
        const float capacity = gc->MaxFuelTank->Value();
        const bool flying = gc->state >= stage::kAscentFadeIn && gc->state <= stage::kAscentEnd;
        const float seconds = flying ? std::max(gc->timer, 0.0f) : gc->timeScene4;
        const float share =
            capacity > 0 ? std::clamp(GameController::RASHOD_TOPLIVA * seconds / capacity, 0.0f, 1.0f) : 0;
        z->SetAnchors({0, 0}, {share, 1});
    }
};

void BuildFuelGauge(GameController& gc, engine::Transform* hud) {
    auto* root = ui::MakeRect("FuelGauge", hud, {0, 0}, {40, 70}, {300, 70}, {0, 0.5f});
    auto* group = root->gameObject()->AddComponent<engine::FadeGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    gc.indicatorFuelAlpha = group;

    auto* back = Fill(root->transform(), "Back", ui::palette::kShade, 20);
    back->rectTransform()->SetOffsets({-12, -12}, {12, 44});
    auto* caption = ui::MakeLabel("Caption", root->transform(), {0, 1}, {0, 14}, {280, 40}, "[fuel]", 28,
                                  kFuelColor, engine::TextAnchor::MiddleLeft, true);
    caption->rectTransform()->pivot = {0, 0.5f};

    gc.indicatorFuel = MakeGaugeBar(root->transform(), {.anchor = {0, 0.5f},
                                                        .size = {290, 26},
                                                        .pivot = {0, 0.5f},
                                                        .from = {0.95f, 0.25f, 0.12f, 1},
                                                        .to = {1.0f, 0.85f, 0.2f, 1},
                                                        .cornerRadius = 13,
                                                        .dangerTo = 0.4f});
    root->gameObject()->AddComponent<FuelReserveZone>()->zone = GaugeDangerZone(gc.indicatorFuel.Get());
}

void BuildBlackout(GameController& gc, LevelContext& ctx) {
    auto* canvasObj = ui::MakeCanvas("BlackoutCanvas", kBlackoutOrder);
    if (ctx.hud && ctx.hud->transform()->parent())
        canvasObj->transform()->SetParent(ctx.hud->transform()->parent(), false);
    auto* cover = Fill(canvasObj->transform(), "Blackout", {0, 0, 0, 1}, 0);
    auto* group = cover->gameObject()->AddComponent<engine::FadeGroup>();
    // Clear until a stage fades it in: a mission resumed on the launch pad (checkpoints 8 and 10)
    // plays its stages there without a fade of its own.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    gc.blackout = group;
}

// The "+N" label of a fuel tap, rising and sliding away (TapIndicatorFuel).
engine::SceneObject* MakeTapIndicator() {
    auto* rt = engine::RectTransform::Create("TapIndicator");
    rt->sizeDelta = {160, 70};
    rt->gameObject()->AddComponent<TapIndicatorFuel>();
    auto* label = ui::MakeLabel("Label", rt->transform(), {0.5f, 0.5f}, {0, 0}, {160, 70}, "+1", 52,
                                kIndicatorColor, engine::TextAnchor::MiddleCenter, true);
    label->wrap = false;
    return rt->gameObject();
}

}  // namespace

engine::Slider* MakeGaugeBar(engine::Transform* parent, const GaugeBarDesc& d) {
    auto* track = ui::MakeRect("Track", parent, d.anchor, d.position, d.size, d.pivot);
    auto* trackImg = track->gameObject()->AddComponent<engine::Image>();
    trackImg->color = {0.05f, 0.07f, 0.16f, 1};
    trackImg->cornerRadius = d.cornerRadius;
    trackImg->raycastTarget = false;
    auto* fill = engine::RectTransform::Create("Fill", track->transform());
    fill->SetAnchors({0, 0}, {0, 1});
    fill->sizeDelta = {0, 0};
    auto* fillImg = fill->gameObject()->AddComponent<engine::Image>();
    fillImg->sprite = content::MakeGradientBar(128, 32, d.from, d.to, 12);
    fillImg->type = engine::ImageType::Sliced;
    fillImg->cornerRadius = d.cornerRadius;
    fillImg->raycastTarget = false;
    if (d.dangerTo > d.dangerFrom) {
        static const engine::SpritePtr hatch = content::MakeHatch(128, 32, 14);
        auto* zone = engine::RectTransform::Create("Danger", track->transform());
        zone->SetAnchors({d.dangerFrom, 0}, {d.dangerTo, 1});
        zone->sizeDelta = {0, 0};
        auto* shade = zone->gameObject()->AddComponent<engine::Image>();
        shade->color = {0.9f, 0.1f, 0.08f, 0.3f};
        shade->cornerRadius = d.cornerRadius;
        shade->raycastTarget = false;
        auto* stripes = ui::MakeFill("Stripes", zone->transform());
        auto* stripesImg = stripes->gameObject()->AddComponent<engine::Image>();
        stripesImg->sprite = hatch;
        stripesImg->color = {0.75f, 0.05f, 0.05f, 0.75f};
        stripesImg->raycastTarget = false;
        // The edge toward the safe side stands out above and below the bar.
        const bool low = d.dangerFrom <= 0;
        auto* mark = engine::RectTransform::Create("Edge", zone->transform());
        mark->SetAnchors({low ? 1.0f : 0.0f, 0}, {low ? 1.0f : 0.0f, 1});
        mark->sizeDelta = {5, 14};
        auto* markImg = mark->gameObject()->AddComponent<engine::Image>();
        markImg->color = ui::palette::kDanger;
        markImg->cornerRadius = 2;
        markImg->raycastTarget = false;
    }
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->SetRange(0, 1);
    slider->SetValueWithoutNotify(0);
    slider->SetInteractable(false);  // a gauge, not a control
    slider->transition = engine::Transition::None;
    return slider;
}

engine::RectTransform* GaugeDangerZone(engine::Slider* gauge) {
    engine::Transform* zone = gauge ? gauge->transform()->Find("Danger") : nullptr;
    return zone ? engine::RectTransform::Of(zone->gameObject()) : nullptr;
}

engine::SceneObject* MissionHudRoot(LevelContext& ctx) {
    if (!ctx.hud) ctx.hud = ui::MakeCanvas("MissionHud", kHudOrder);
    return ctx.hud;
}

void BuildMissionHud(LevelContext& ctx) {
    GameController& gc = *ctx.controller;
    engine::Transform* hud = MissionHudRoot(ctx)->transform();
    hud->gameObject()->AddComponent<engine::FadeGroup>();
    hud->gameObject()->AddComponent<ClearUnderResultPanels>();
    BuildFuelGauge(gc, hud);
    BuildTimer(gc, hud);
    auto* taps = ui::MakeFill("TapIndicators", hud);
    taps->keepLeftToRight = true;  // each "+N" rises from the touch that made it
    gc.parentTapIndicator = taps->gameObject();
    gc.tapIndicatorTemplate = kTapIndicatorTemplate;
    if (!engine::Resources::HasTemplate(kTapIndicatorTemplate))
        engine::Resources::RegisterTemplate(kTapIndicatorTemplate, MakeTapIndicator);
    BuildCountdown(gc, hud);
    BuildBlackout(gc, ctx);
}

namespace {
// Where a gesture picture or key caps beside a hint go on a narrow screen: an offset past the caption's
// side comes in to its edge, and one that would then sit on the caption's text moves above it.
glm::vec2 PortraitOffset(glm::vec2 offset) {
    const float inside = kHintSizePortrait.x * 0.5f - 40;
    const float clear = kHintSizePortrait.y * 0.5f + 48;  // half the hint and half a 96 hand
    const float x = std::clamp(offset.x, -inside, inside);
    const bool onText = x != offset.x && std::abs(offset.y) < clear;
    return {x, onText ? clear : offset.y};
}

// Key caps and pad glyphs in place of the hand; beside a pointing arrow, which stays.
void MakeHintControls(engine::Transform* hint, const HintDesc& desc, engine::SceneObject* gesture) {
    using G = StageHint::Gesture;
    std::vector<std::string> keys = desc.keyCaps, pad = desc.padGlyphs;
    if (keys.empty() && pad.empty()) {
        switch (desc.gesture) {
            case G::Tap:
            case G::Hold: keys = {"Space"}, pad = {"A"}; break;
            case G::SwipeHorizontal: keys = {"\u2190", "\u2192"}, pad = {"\u25C0", "\u25B6"}; break;
            case G::SwipeVertical: keys = {"\u2191", "\u2193"}, pad = {"\u25B2", "\u25BC"}; break;
            case G::SwipeAny:
                keys = {"\u2190", "\u2191", "\u2193", "\u2192"},
                pad = {"\u25C0", "\u25B2", "\u25BC", "\u25B6"};
                break;
            case G::None: return;
        }
    }
    const bool hand = desc.icon == content::IconKind::Hand;
    const glm::vec2 at = !desc.icon ? glm::vec2{0, -82}
                         : hand     ? desc.iconOffset
                                    : desc.iconOffset + glm::vec2{150, 0};
    auto* glyphs = ui::MakeDeviceGlyphs(hint, at, keys, pad, hand ? gesture : nullptr);
    auto* place = glyphs->gameObject()->AddComponent<ui::ResponsiveLayout>();
    place->landscape = {.anchor = {0.5f, 0.5f}, .pos = at};
    place->portrait = {.anchor = {0.5f, 0.5f}, .pos = PortraitOffset(at)};
}
}  // namespace

engine::SceneObject* MakeStageHint(engine::Transform* parent, const HintDesc& desc) {
    const glm::vec2 wide = desc.width > 0 ? glm::vec2(desc.width, kHintSize.y) : kHintSize;
    auto* root = ui::MakeRect(desc.name, parent, desc.anchor, desc.position, wide);
    // A tall screen is narrower than the caption: there it takes up to three lines, across the middle.
    auto* fit = root->gameObject()->AddComponent<ui::ResponsiveLayout>();
    fit->landscape = {.anchor = desc.anchor, .pos = desc.position, .size = wide};
    // A tall hint near the top would run under the timer and the pause button, one near the bottom
    // over the fuel gauge: it comes clear of them.
    glm::vec2 tallAt{0, desc.position.y};
    if (desc.anchor.y >= 1) tallAt.y = std::min(tallAt.y, kBelowTopBarTall);
    if (desc.anchor.y <= 0) tallAt.y = std::max(tallAt.y, kAboveGaugeTall);
    tallAt = desc.tallPosition.value_or(tallAt);
    fit->portrait = {.anchor = desc.anchor, .pos = tallAt, .size = kHintSizePortrait};
    auto* hint = root->gameObject()->AddComponent<StageHint>();
    hint->untilState = desc.untilState;
    hint->gesture = desc.gesture;
    auto* back = Fill(root->transform(), "Back", ui::palette::kShade, 30);
    (void)back;
    auto* label =
        ui::MakeLabel("Text", root->transform(), {0.5f, 0.5f}, {0, 0}, wide - glm::vec2(20, 4),
                      "[" + desc.key + "]", 30, ui::palette::kText, engine::TextAnchor::MiddleCenter, true);
    label->rectTransform()->Stretch();
    label->rectTransform()->SetOffsets({10, 2}, {-10, -2});
    engine::SceneObject* gesture = nullptr;
    if (desc.icon) {
        auto* icon = ui::MakeIcon("Gesture", root->transform(), *desc.icon, {0.5f, 0.5f}, desc.iconOffset, 96,
                                  ui::palette::kTitle);
        hint->gestureIcon = icon->rectTransform();
        gesture = icon->gameObject();
        auto* place = icon->gameObject()->AddComponent<ui::ResponsiveLayout>();
        place->landscape = {.anchor = {0.5f, 0.5f}, .pos = desc.iconOffset};
        place->portrait = {.anchor = {0.5f, 0.5f}, .pos = PortraitOffset(desc.iconOffset)};
    }
    MakeHintControls(root->transform(), desc, gesture);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace game
