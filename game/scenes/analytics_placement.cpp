/*
 * Attaches analytics and diagnostics components to scene objects that already exist, so it has to
 * run after the panels and buttons are built. The Place functions choose the objects for a scene,
 * by reference or by path, and the small helpers add and configure the senders; from then on those
 * components work on their own. The helpers ignore a null object, so a button that is not found
 * loses its event without stopping the rest. Renaming an object in a scene therefore means
 * changing its path here too.
 */
#include "game/scenes/analytics_placement.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/analytics/analitics_bridge.h"
#include "game/analytics/analytics_place_word.h"
#include "game/analytics/analytics_word_components.h"
#include "game/analytics/custom_analytics_sender.h"
#include "game/analytics/init_native_navio.h"
#include "game/analytics/log_event_components.h"
#include "game/analytics/offer_analytics.h"
#include "game/analytics/show_screen_analytics_sender.h"
#include "game/diagnostics/button_logger.h"
#include "game/diagnostics/qix_logger_console.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/scenes/level/level_context.h"
#include "game/scenes/ui_kit.h"

namespace game::scenes {

namespace {
using engine::SceneObject;
using engine::Transform;

// Indexed by position in ctx.sections, so the order must match the sections of the level. The
// reported stage number is one higher: index 3 is sent as stage "4", "Docking".
constexpr const char* kSectionNames[7] = {"LaunchPad", "Ascent",  "Separation", "Docking",
                                          "Rescue",    "Reentry", "Landing"};

// Gives null for a null root as well as for a path that is not found, so callers can pass the
// result straight to ButtonEvent.
SceneObject* Child(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SwitchEvents(SceneObject* on, SceneObject* off, const std::string& eventName) {
    // The shown button tells the state; a click turns it over.
    ButtonEvent(on, eventName, {{"state", "off"}});
    ButtonEvent(off, eventName, {{"state", "on"}});
}

// Lists keys only and sets no parameters of its own, unlike Stage_Reached, which brings its stage
// values along.
void ResultEvent(SceneObject* panel, const std::string& eventName) {
    if (!panel) return;
    auto* s = panel->AddComponent<CustomEnableAnalyticsSender>();
    s->eventName = eventName;
    s->paramKeys = {"stage", "stage_name", "session"};
    s->delay = 0;  // the stage words still name the stage that ended
}
}  // namespace

void PlaceServices() {
    SceneObject::Create("AnaliticsBridge")->AddComponent<AnaliticsBridge>();
    SceneObject::Create("QixLoggerConsole")->AddComponent<QixLoggerConsole>();
}

void PlaceStartupServices(Transform* canvas) {
    // The console first, so that it hears the start of the others.
    SceneObject::Create("QixLoggerConsole")->AddComponent<QixLoggerConsole>();
    // The first bridge of the run: it and its companions survive the scene.
    auto* bridge = SceneObject::Create("AnaliticsBridge");
    bridge->AddComponent<AnaliticsBridge>();
    bridge->AddComponent<InitNativeNavio>();
    bridge->AddComponent<OfferAnalytics>();
    // Enabled once per launch: the start-up scene is shown once.
    SceneObject::Create("SessionCounter")->AddComponent<SessionCountKeySetter>()->key = "session";
    PlaceLoadingAnalytics(canvas);
}

void PlaceLoadingAnalytics(Transform* canvas) {
    // The check is needed here because gameObject() is called on canvas before MarkScreen can test
    // anything.
    if (canvas) MarkScreen(canvas->gameObject(), "Loading");
}

// The same name goes into the place word and the screen event, so the two agree for a given
// screen. Each call adds new components without looking for existing ones, so mark a screen once.
void MarkScreen(SceneObject* screen, const std::string& name, int delayMs) {
    if (!screen) return;
    screen->AddComponent<AnalyticsPlaceWord>()->value = name;
    auto* s = screen->AddComponent<ShowScreenAnalyticsSender>();
    s->value = name;
    s->delay = delayMs;
}

void ButtonEvent(SceneObject* button, const std::string& eventName, std::vector<Pair> params) {
    if (!button) return;
    auto* s = button->AddComponent<ButtonCustomAnalyticsSender>();
    s->eventName = eventName;
    s->paramKeys = {"place"};
    // The keys must be copied before the next line moves params away. For {{"state", "off"}} the
    // sender gets the keys "place" and "state", and a parameter set holding state = off. With
    // empty params the sender's parameters are left untouched.
    for (const Pair& p : params) s->paramKeys.push_back(p.Key);
    if (!params.empty()) s->parameters = std::make_shared<Parameters>(Parameters{std::move(params)});
    s->delay = 0;
}

void PlaceConsoleButton(Transform* canvas) {
    auto* rt = ui::MakeRect("ButtonLogger", canvas, {1, 1}, {-70, -70}, {140, 140});
    rt->gameObject()->AddComponent<engine::Image>();
    rt->gameObject()->AddComponent<engine::Button>();
    rt->gameObject()->AddComponent<ButtonLogger>();
}

// menu must not be null, as it is used without a check. Its panels and buttons may be missing,
// which drops only their own events.
void PlaceMenuAnalytics(NMenu* menu, Transform* canvas) {
    PlaceServices();
    // A player who knows the way presses play about half a second in: the menu counts as seen sooner.
    MarkScreen(menu->NormalPanel.Get(), "Menu", 300);
    MarkScreen(menu->SettingsPanel.Get(), "Settings");
    ButtonEvent(Child(canvas, "NormalPanel/PlayButton"), "Button_Play");
    ButtonEvent(Child(canvas, "NormalPanel/SettingsButton"), "Button_Settings");
    // This button gets an event name alone, without the "place" key that ButtonEvent adds.
    if (SceneObject* exit = Child(canvas, "NormalPanel/ExitButton"))
        exit->AddComponent<LogEventButton>()->customEvent = "Button_Exit";
    SwitchEvents(menu->soundEnabledButton.Get(), menu->soundDisabledButton.Get(), "Button_Sound");
    SwitchEvents(menu->musicEnabledButton.Get(), menu->musicDisabledButton.Get(), "Button_Music");
    const char* arrows[2][2] = {{"SettingsPanel/Dialog/LanguageRow/PreviousLanguage", "previous"},
                                {"SettingsPanel/Dialog/LanguageRow/NextLanguage", "next"}};
    // Both arrows share one event name and differ only in the value: NextLanguage sends direction
    // = next.
    for (auto& [path, direction] : arrows) {
        if (SceneObject* arrow = Child(canvas, path)) {
            auto* s = arrow->AddComponent<LogEventWithDataButton>();
            s->customEvent = "Button_Language";
            s->key = "direction";
            s->value = direction;
        }
    }
    if (SceneObject* back = Child(canvas, "SettingsPanel/Dialog/BackButton")) {
        ButtonEvent(back, "Button_Back");
        auto* cross = back->AddComponent<CrossClickedAnalyticsKey>();
        cross->key = "closed";
        cross->value = "Settings";
    }
    PlaceConsoleButton(canvas);
}

void PlaceLevelAnalytics(LevelContext& ctx) {
    PlaceServices();
    for (size_t i = 0; i < ctx.sections.size(); ++i) {
        // A missing section is skipped but keeps its number: with index 2 empty, index 3 is still
        // reported as stage "4".
        if (!ctx.sections[i]) continue;
        auto* s = ctx.sections[i]->AddComponent<CustomEnableAnalyticsSender>();
        s->eventName = "Stage_Reached";
        s->paramKeys = {"stage", "stage_name", "session"};
        // The default delay: a section shown for a moment only (the launch pad of a resumed
        // mission) is hidden before its event goes out.
        s->parameters = std::make_shared<Parameters>(
            Parameters{{{"stage", std::to_string(i + 1)}, {"stage_name", kSectionNames[i]}}});
    }
    NGameMenu* menu = ctx.menu;
    // Tested only after the loop, so a level without a menu still gets its stage events.
    if (!menu) return;
    MarkScreen(menu->mainPanel.Get(), "Level");
    MarkScreen(menu->PausePanel.Get(), "Pause");
    MarkScreen(menu->winLabel.Get(), "Win");
    MarkScreen(menu->lossLabel.Get(), "Loss");
    // The result panels carry two independent senders: this one has no delay, while the screen
    // event from MarkScreen waits the default 1000 ms.
    ResultEvent(menu->winLabel.Get(), "Level_Win");
    ResultEvent(menu->lossLabel.Get(), "Level_Lose");
    ButtonEvent(menu->pauseButton.Get(), "Button_Pause");
    SwitchEvents(menu->soundEnabledButton.Get(), menu->soundDisabledButton.Get(), "Button_Sound");
    SwitchEvents(menu->musicEnabledButton.Get(), menu->musicDisabledButton.Get(), "Button_Music");
    struct Bound {
        SceneObject* panel;
        const char* path;
        const char* eventName;
    };
    // Paths are relative to the panel, since "Dialog/RestartButton" and "Dialog/MenuButton" occur
    // under all three. Their events share a name across the panels as well, which leaves the
    // "place" key to tell them apart.
    const Bound buttons[] = {
        {menu->PausePanel.Get(), "Dialog/ResumeButton", "Button_Resume"},
        {menu->PausePanel.Get(), "Dialog/RestartButton", "Button_Restart"},
        {menu->PausePanel.Get(), "Dialog/MenuButton", "Button_Menu"},
        {menu->winLabel.Get(), "Dialog/NextLevelButton", "Button_NextLevel"},
        {menu->winLabel.Get(), "Dialog/RestartButton", "Button_Restart"},
        {menu->winLabel.Get(), "Dialog/MenuButton", "Button_Menu"},
        {menu->lossLabel.Get(), "Dialog/RestartAfterVideoButton", "Button_RewardedRestart"},
        {menu->lossLabel.Get(), "Dialog/RestartButton", "Button_Restart"},
        {menu->lossLabel.Get(), "Dialog/MenuButton", "Button_Menu"},
    };
    // The panel has to be tested first because transform() is called on it; a path that is not
    // found is dealt with by Child and ButtonEvent.
    for (const Bound& b : buttons)
        if (b.panel) ButtonEvent(Child(b.panel->transform(), b.path), b.eventName);
}

}  // namespace game::scenes
