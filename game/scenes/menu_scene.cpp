/*
 * Builds the main menu's object tree once and wires it to an NMenu component, which receives the
 * clicks and holds references to the title, the two panels and the sound and music buttons. Build
 * creates the canvas and title, then NMenu, then hands both to the panel builders, which store
 * what they make in the menu's fields. Steps after the panels read those fields, so the panels
 * must come first. Click handlers hold a Ref to their target and test it when clicked, rather than
 * keeping a bare pointer.
 */
#include "game/scenes/menu_scene.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/bottom_banner_manager.h"
#include "game/audio/music_volume_bar.h"
#include "game/audio/sound_volume_bar.h"
#include "game/flow/campaign.h"
#include "game/flow/display_settings.h"
#include "game/flow/language_choice.h"
#include "game/flow/n_menu.h"
#include "game/mission/device_controls.h"
#include "game/privacy/terms_button.h"
#include "game/scenes/analytics_placement.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/full_screen_switch.h"
#include "game/scenes/level_choice.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/scene_setup.h"
#include "game/scenes/service_views.h"
#include "game/scenes/ui_kit.h"

namespace game {

namespace {
using content::IconKind;
using engine::Ref;
using engine::Transform;

// Creates the panel with the play, settings and exit buttons and the level choice, and stores it
// in menu->NormalPanel, which Build reads later to attach the banner manager.
void MakeMainPanel(NMenu* menu, Transform* canvas) {
    auto* panel = ui::MakeRect("NormalPanel", canvas, {0.5f, 0.5f}, {0, -10}, {480, 360});
    menu->NormalPanel = panel->gameObject();
    // The click lambdas outlive this function, so they capture a Ref and test it on each click; a
    // click that finds no menu does nothing.
    Ref<NMenu> m = menu;
    Transform* t = panel->transform();
    ui::MakeButton(t,
                   {.name = "PlayButton",
                    .label = "[play]",
                    .icon = IconKind::Play,
                    .kind = ui::ButtonKind::Primary,
                    .size = {440, 108},
                    .fontSize = 46},
                   {0.5f, 1}, {0, -60}, [m] {
                       // The level is looked up inside the lambda, at the click, so progress made
                       // after the menu was built still counts.
                       if (m) m->OnLevelButton_Click(Campaign::FurthestUnlocked());
                   });
    ui::MakeButton(t, {.name = "SettingsButton", .label = "[settings]", .icon = IconKind::Gear}, {0.5f, 1},
                   {0, -190}, [m] {
                       if (m) m->OnSettingsButton_Click();
                   });
    ui::MakeButton(
        t,
        {.name = "ExitButton", .label = "[exit]", .icon = IconKind::Close, .kind = ui::ButtonKind::Neutral},
        {0.5f, 1}, {0, -300}, [m] {
            if (m) m->OnExitButton_Click();
        });
    ui::MakeLevelChoice(t, menu);
}

// The captions of the settings rows share one font size, the largest at which each fits its box on
// one line: a long caption in one language makes the column smaller, not one row.
class CaptionsFitTogether : public engine::Component {
public:
    // Both the size MakeRow gives a new caption and the ceiling of the shared fit, so captions
    // that all fit stay at 30.
    static constexpr int kFontSize = 30;
    // Filled by MakeRow, one entry for each row. The entries are weak enough to need a test, so
    // both loops skip one that no longer resolves.
    std::vector<engine::Ref<engine::Text>> captions;

protected:
    // Takes the smallest size any caption needs, then gives it to them all. If three captions fit
    // at 30, 24 and 27, all three are drawn at 24. Text and box widths are read again on each
    // pass, so a change of language needs no call to this component.
    void OnLateUpdate() override {
        // Starts from the ceiling on each pass instead of the last result, so the captions can
        // grow again when a long text is replaced by a short one.
        int size = kFontSize;
        for (const auto& ref : captions)
            if (const engine::Text* c = ref.Get())
                size = std::min(size, ui::FitFontToWidth::SizeFor(c->text(), c->rectTransform()->sizeDelta.x,
                                                                  kFontSize, 18, false));
        // A second loop is needed because the minimum is known only after every caption has been
        // measured.
        for (const auto& ref : captions)
            if (engine::Text* c = ref.Get()) c->fontSize = size;
    }
};

// A row of the settings dialog: its caption at the left, on one line; the control goes at the right,
// clear of the caption's box.
Transform* MakeRow(Transform* dialog, const std::string& name, const std::string& caption, float y,
                   float captionWidth = 296) {
    auto* row = ui::MakePanel(name, dialog, {0.5f, 1}, {0, y}, {580, 66}, ui::palette::kRow, 20);
    row->raycastTarget = false;
    auto* label =
        ui::MakeLabel("Caption", row->transform(), {0, 0.5f}, {22, 0}, {captionWidth, 60}, caption,
                      CaptionsFitTogether::kFontSize, ui::palette::kText, engine::TextAnchor::MiddleLeft);
    // With the pivot on the left edge, x = 22 is where the text starts whatever the width. At the
    // default width of 296 the box ends at 318 of the row's 580 units.
    label->rectTransform()->pivot = {0, 0.5f};
    label->wrap = false;
    // The row joins the shared fit only if the dialog already has the component; a row made before
    // it was added would keep its own size.
    if (auto* fit = dialog->gameObject()->GetComponent<CaptionsFitTogether>())
        fit->captions.emplace_back(label);
    return row->transform();
}

// The on/off pair of one switch: the shown button tells the state, a click flips it.
void MakeSwitchPair(Transform* row, IconKind onIcon, IconKind offIcon, NMenu::ObjectRef& onButton,
                    NMenu::ObjectRef& offButton, std::function<void()> turnOff,
                    std::function<void()> turnOn) {
    // Each button shows the present state, so its click does the opposite: the enabled one runs
    // turnOff and the disabled one turnOn. Swapping the two callbacks would leave clicks that
    // change nothing.
    auto* on = ui::MakeButton(
        row, {.name = "Enabled", .icon = onIcon, .kind = ui::ButtonKind::Success, .size = {150, 54}},
        {1, 0.5f}, {-100, 0}, std::move(turnOff));
    // Placed exactly over the other button. Both are created here and neither is hidden, so
    // whoever receives the two references has to show one at a time.
    auto* off = ui::MakeButton(
        row, {.name = "Disabled", .icon = offIcon, .kind = ui::ButtonKind::Neutral, .size = {150, 54}},
        {1, 0.5f}, {-100, 0}, std::move(turnOn));
    onButton = on->gameObject();
    offButton = off->gameObject();
}

// The privacy-policy and terms-of-use buttons, side by side.
void MakeTermsButtons(Transform* dialog) {
    const struct {
        const char* name;
        const char* label;
        GDPRWrapper::Terms term;
        float x;
    } buttons[] = {{"PrivacyPolicyButton", "[privacy_policy]", GDPRWrapper::Terms::PrivacyPolicy, -142},
                   {"TermsOfUseButton", "[terms_of_use]", GDPRWrapper::Terms::TermsOfUse, 142}};
    for (const auto& b : buttons) {
        // The click callback is null because the TermsButton component added below carries the
        // term to open. The centres are 284 units apart and the buttons 272 wide, which leaves a
        // gap of 12.
        auto* button = ui::MakeButton(dialog,
                                      {.name = b.name,
                                       .label = b.label,
                                       .kind = ui::ButtonKind::Neutral,
                                       .size = {272, 58},
                                       .fontSize = 22},
                                      {0.5f, 1}, {b.x, -532}, nullptr);
        button->gameObject()->AddComponent<GDPRWrapper::TermsButton>()->term = b.term;
        // Long names take two lines (the button's fit then counts the longest word).
        if (auto* label = button->transform()->Find("Label")) {
            auto* text = label->gameObject()->GetComponent<engine::Text>();
            text->wrap = true;
            text->lineSpacing = 0.9f;
        }
    }
}

// Stores the shade, not the dialog, as menu->SettingsPanel, so switching that object covers the
// dim cover and everything in the dialog together. Rows are placed from the top edge at a pitch of
// 70 units and are 66 tall, leaving 4 between them; a further row needs space found within the 660
// limit.
void MakeSettingsPanel(NMenu* menu, Transform* canvas) {
    // A dim cover behind the dialog keeps the title and the buttons below out of the way.
    auto* shade = ui::MakeFill("SettingsPanel", canvas);
    shade->gameObject()->AddComponent<engine::Image>()->color = ui::palette::kShade;
    menu->SettingsPanel = shade->gameObject();
    // At most 660 units tall: a landscape screen shows 675.
    auto* dialog = ui::MakeDialog("Dialog", shade->transform(), {640, 660});
    Ref<NMenu> m = menu;
    Transform* t = dialog->transform();
    // Has to be added before the first MakeRow call, which looks it up on the dialog to register
    // its caption.
    dialog->gameObject()->AddComponent<CaptionsFitTogether>();
    ui::MakeLabel("Title", t, {0.5f, 1}, {0, -46}, {560, 70}, "[settings]", 44, ui::palette::kTitle,
                  engine::TextAnchor::MiddleCenter, true);

    Transform* sound = MakeRow(t, "SoundRow", "[sound]", -110);
    // The menu's own fields are passed as outputs, so NMenu ends up holding both sound buttons and
    // can switch between them.
    MakeSwitchPair(
        sound, IconKind::SoundOn, IconKind::SoundOff, menu->soundEnabledButton, menu->soundDisabledButton,
        [m] {
            if (m) m->OnSoundEnabledButton_Click();
        },
        [m] {
            if (m) m->OnSoundDisabledButton_Click();
        });
    Transform* music = MakeRow(t, "MusicRow", "[music]", -180);
    MakeSwitchPair(
        music, IconKind::MusicOn, IconKind::MusicOff, menu->musicEnabledButton, menu->musicDisabledButton,
        [m] {
            if (m) m->OnMusicEnabledButton_Click();
        },
        [m] {
            if (m) m->OnMusicDisabledButton_Click();
        });

    Transform* soundVol = MakeRow(t, "SoundVolumeRow", "[sound_volume]", -250);
    ui::MakeSlider("SoundVolume", soundVol, {1, 0.5f}, {-136, 0}, {232, 56})
        ->gameObject()
        ->AddComponent<SoundVolumeBar>();
    Transform* musicVol = MakeRow(t, "MusicVolumeRow", "[music_volume]", -320);
    ui::MakeSlider("MusicVolume", musicVol, {1, 0.5f}, {-136, 0}, {232, 56})
        ->gameObject()
        ->AddComponent<MusicVolumeBar>();

    // The caption is narrower here because this row holds three controls. It ends at 22 + 260 =
    // 282, while the left arrow sits at 580 - 268 = 312; the default width would end at 318 and
    // run into the arrow.
    Transform* lang = MakeRow(t, "LanguageRow", "[language]", -390, 260);
    auto* choice = lang->gameObject()->AddComponent<LanguageChoice>();
    Ref<LanguageChoice> c = choice;
    choice->label = ui::MakeLabel("LanguageName", lang, {1, 0.5f}, {-150, 0}, {170, 56}, "English", 28,
                                  ui::palette::kText, engine::TextAnchor::MiddleCenter, true);
    ui::MakeRoundButton(lang, "PreviousLanguage", IconKind::ArrowLeft, ui::ButtonKind::Secondary, 52,
                        {1, 0.5f}, {-268, 0}, [c] {
                            if (c) c->Previous();
                        });
    ui::MakeRoundButton(lang, "NextLanguage", IconKind::ArrowRight, ui::ButtonKind::Secondary, 52, {1, 0.5f},
                        {-32, 0}, [c] {
                            if (c) c->Next();
                        });

    Transform* display = MakeRow(t, "FullScreenRow", "[fullscreen]", -460);
    auto* fullScreen = display->gameObject()->AddComponent<ui::FullScreenSwitch>();
    // Locals receive the pair, since this switch belongs to FullScreenSwitch and not to the menu;
    // they are handed over just below. Its callbacks call static functions of DisplaySettings and
    // so need no Ref.
    NMenu::ObjectRef on, off;
    MakeSwitchPair(
        display, IconKind::Check, IconKind::Close, on, off, [] { DisplaySettings::SetFullScreen(false); },
        [] { DisplaySettings::SetFullScreen(true); });
    fullScreen->on = on;
    fullScreen->off = off;

    MakeTermsButtons(t);
    ui::MakeButton(t,
                   {.name = "BackButton",
                    .label = "[back]",
                    .icon = IconKind::ArrowLeft,
                    .kind = ui::ButtonKind::Primary,
                    .size = {300, 80}},
                   {0.5f, 0}, {0, 46}, [m] {
                       if (m) m->OnBackButton_Click();
                   });
}
}  // namespace

// The order matters in two places: the menu must exist before the panel builders fill its fields,
// and both panels must exist before the banner managers are attached to them.
void MenuScene::Build(engine::Scene&) {
    scenes::MakeSpaceBackdrop(true);
    scenes::EnsureAudioServices();
    auto* canvas = ui::MakeCanvas("MenuCanvas", 0);
    auto* title = ui::MakeLabel("Title", canvas->transform(), {0.5f, 1}, {0, -96}, {860, 120}, "[game_title]",
                                80, ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    // Landscape repeats the label's initial placement, so turning back from portrait restores it.
    // Portrait trades width for height, 600 by 220 instead of 860 by 120, and sits lower.
    auto* titleLayout = title->gameObject()->AddComponent<ui::ResponsiveLayout>();
    titleLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, -96}, .size = {860, 120}};
    titleLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -170}, .size = {600, 220}};
    title->gameObject()->AddComponent<ui::FitFontToWidth>();

    auto* menu = engine::SceneObject::Create("Menu")->AddComponent<NMenu>();
    menu->title = title->gameObject();
    MakeMainPanel(menu, canvas->transform());
    MakeSettingsPanel(menu, canvas->transform());
    engine::SceneObject::Create("DeviceControls")->AddComponent<DeviceControls>();
    scenes::PlaceMenuAnalytics(menu, canvas->transform());
    // Only the main panel's manager is told to show the banner on enable; the one on the settings
    // panel keeps its default setting.
    menu->NormalPanel->AddComponent<BottomBannerManager>()->bottomBannerOnEnable = BottomBannerOnEnable::Show;
    menu->SettingsPanel->AddComponent<BottomBannerManager>();
    scenes::MakeNotificationViews();
    scenes::EnsureBannerPlaceholder();
}

}  // namespace game
