/*
 * Builds the consent window, the toast, the spinner views, the blocking overlay and the banner
 * strip in code, and wires each to the component that drives it. The privacy objects are
 * registered as factory functions, so registering creates nothing by itself. The toast, load
 * indicator and overlay keep their component on a parent and hide only a child view, so the
 * component stays active while nothing shows. The overlay and the banner are looked up by object
 * name before they are made, so those names must stay as they are.
 */
#include "game/scenes/service_views.h"

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/banner_placeholder.h"
#include "game/ads/block_manager.h"
#include "game/ads/block_view.h"
#include "game/ads/notification_views.h"
#include "game/privacy/gdpr_window.h"
#include "game/privacy/policy.h"
#include "game/scenes/loading_art.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/scroll_text.h"
#include "game/scenes/ui_kit.h"

namespace game::scenes {
namespace {
using engine::Ref;
using engine::SceneObject;
using GDPRWrapper::GDPRWindow;

// Finds the label inside a button, because the window keeps the Text objects and not the buttons.
engine::Text* ButtonText(engine::Button* b) {
    return b->gameObject()->GetComponentInChildren<engine::Text>();
}

SceneObject* MakePolicyObject() {
    auto* obj = SceneObject::Create(GDPRWrapper::Policy::kObjectName);
    auto* policy = obj->AddComponent<GDPRWrapper::Policy>();
    // Debug logging follows the build: on in the editor, off elsewhere.
    policy->EnableDebugLog = engine::Application::isEditor();
    return obj;
}

// The body text in a clipped viewport between the title and the buttons.
engine::Text* MakeScrollingBody(engine::Transform* dialog) {
    auto* viewport = ui::MakeFill("TextViewport", dialog);
    // The insets leave room for the title above and for the link and buttons below. In a dialog
    // 620 tall the viewport gets 620 - 214 - 112 = 294 units, in the portrait one of 980 it gets
    // 654.
    viewport->SetOffsets({44, 214}, {-44, -112});
    viewport->gameObject()->AddComponent<engine::RectMask>();
    viewport->gameObject()->AddComponent<engine::Image>()->color = {0, 0, 0, 0};  // catches the drag
    auto* content = engine::RectTransform::Create("Content", viewport->transform());
    // Stretched along the top edge with the pivot at the top, so a growing height extends
    // downwards and a positive y offset moves the text up, as ScrollText expects.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0, 1};
    // The height is only a starting value; ScrollText replaces it with its estimate.
    content->sizeDelta = {-22, 300};  // room for the scroll bar
    auto* text = content->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 28;
    text->color = ui::palette::kTextSoft;
    text->alignment = engine::TextAnchor::UpperLeft;
    // The text lets touches through to the viewport's transparent image, whose object carries the
    // drag handler.
    text->raycastTarget = false;
    auto* scroll = viewport->gameObject()->AddComponent<ui::ScrollText>();
    scroll->content = content;
    scroll->label = text;
    // Anchor and pivot at the top right let PlaceBar move the bar down with a negative y. The
    // height of 60 is replaced once there is something to scroll.
    auto* bar = ui::MakeRect("ScrollBar", viewport->transform(), {1, 1}, {0, 0}, {6, 60}, {1, 1});
    auto* barImage = bar->gameObject()->AddComponent<engine::Image>();
    barImage->color = {0.78f, 0.84f, 1.0f, 0.55f};
    barImage->cornerRadius = 3;
    barImage->raycastTarget = false;
    scroll->bar = bar;
    return text;
}

SceneObject* MakeConsentWindow() {
    // Order 100 puts the window above the other canvases made here: the overlay at 95, the
    // notifications at 90 and the banner at 80.
    auto* canvas = ui::MakeCanvas("GDPRWindow", 100);
    auto* window = canvas->AddComponent<GDPRWindow>();
    // The button callbacks capture this handle and test it before each call, so a press after the
    // window is gone does nothing.
    Ref<GDPRWindow> w = window;
    // The shade takes every touch, so nothing behind the window can be pressed.
    auto* shade = ui::MakeFill("Shade", canvas->transform());
    shade->gameObject()->AddComponent<engine::Image>()->color = {0.01f, 0.02f, 0.07f, 0.78f};

    auto* dialog = ui::MakeDialog("Dialog", shade->transform(), {780, 620});
    // Only the dialog's own rect changes with the orientation. Its children hang from its edges or
    // centre line, so they must fit the narrower portrait width of 640.
    auto* layout = dialog->gameObject()->AddComponent<ui::ResponsiveLayout>();
    layout->landscape = {.anchor = {0.5f, 0.5f}, .pos = {0, 0}, .size = {780, 620}};
    layout->portrait = {.anchor = {0.5f, 0.5f}, .pos = {0, 0}, .size = {640, 980}};
    engine::Transform* d = dialog->transform();

    auto* title = ui::MakeLabel("Title", d, {0.5f, 1}, {0, -58}, {700, 80}, "", 36, ui::palette::kTitle,
                                engine::TextAnchor::MiddleCenter, true);
    // Replaces the fixed width of 700, which would stick out of the portrait dialog. Stretched
    // with -60, the title is 720 wide in landscape and 580 in portrait.
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->sizeDelta = {-60, 80};
    window->title = title;
    window->text = MakeScrollingBody(d);

    auto* link = ui::MakeButton(d,
                                {.name = "PrivacyLinkButton",
                                 .label = " ",
                                 .kind = ui::ButtonKind::Neutral,
                                 .size = {560, 58},
                                 .fontSize = 26},
                                {0.5f, 0}, {0, 160}, [w] {
                                    if (w) w->OpenURL();
                                });
    window->link = ButtonText(link);
    // The two buttons are 280 wide and centred at -155 and 155, which leaves a gap of 30 and
    // reaches 295 to each side, inside the 320 of the portrait dialog.
    auto* disagree = ui::MakeButton(d,
                                    {.name = "DisagreeButton",
                                     .label = " ",
                                     .kind = ui::ButtonKind::Neutral,
                                     .size = {280, 84},
                                     .fontSize = 30},
                                    {0.5f, 0}, {-155, 66}, [w] {
                                        if (w) w->Revoked();
                                    });
    window->disagree_button = ButtonText(disagree);
    auto* agree = ui::MakeButton(d,
                                 {.name = "AgreeButton",
                                  .label = " ",
                                  .kind = ui::ButtonKind::Success,
                                  .size = {280, 84},
                                  .fontSize = 30},
                                 {0.5f, 0}, {155, 66}, [w] {
                                     if (w) w->Accept();
                                 });
    window->agree_button = ButtonText(agree);
    return canvas;
}

}  // namespace

void RegisterServiceTemplates() {
    // The names are the keys under which the objects are later instantiated, so this has to run
    // before the first request for either.
    engine::Resources::RegisterTemplate(GDPRWrapper::Policy::kObjectName, MakePolicyObject);
    engine::Resources::RegisterTemplate(GDPRWrapper::Policy::kWindowTemplate, MakeConsentWindow);
}

// Makes a new canvas on every call, with no check for an earlier one, so a scene builder calls it
// once.
void MakeNotificationViews() {
    auto* canvas = ui::MakeCanvas("NotificationCanvas", 90);
    auto* toastRt = ui::MakeRect("NoInternetToast", canvas->transform(), {0.5f, 0}, {0, 150}, {600, 84});
    auto* toastView = ui::MakePanel("View", toastRt->transform(), {0.5f, 0.5f}, {0, 0}, {600, 84},
                                    {0.55f, 0.12f, 0.18f, 0.95f}, 42);
    // The toast is only shown, so it must not take touches meant for the controls under it.
    toastView->raycastTarget = false;
    ui::MakeIcon("Icon", toastView->transform(), content::IconKind::Close, {0, 0.5f}, {52, 0}, 40);
    auto* text =
        ui::MakeLabel("Text", toastView->transform(), {0.5f, 0.5f}, {30, 0}, {480, 70}, "[no_internet]", 30,
                      ui::palette::kText, engine::TextAnchor::MiddleCenter, true);
    text->wrap = true;
    auto* toast = toastRt->gameObject()->AddComponent<NoInternetToast>();
    toast->view = toastView->gameObject();
    // Hidden only after it is handed to the toast, which sits on the parent and stays active to
    // show it again.
    toastView->gameObject()->SetActive(false);

    auto* loadRt = ui::MakeRect("LoadIndicator", canvas->transform(), {1, 0}, {-90, 90}, {120, 120});
    auto* loadView = MakeSpinner(loadRt->transform(), {0.5f, 0.5f}, {0, 0}, 84);
    auto* load = loadRt->gameObject()->AddComponent<LoadIndicator>();
    load->view = loadView;
    loadView->SetActive(false);
}

void EnsureBlockOverlay(float duration) {
    // The first call wins: while an overlay exists, a later call with another duration changes
    // nothing.
    if (SceneObject::Find("BlockOverlay")) return;
    auto* canvas = ui::MakeCanvas("BlockOverlay", 95);
    engine::DontDestroyOnLoad(canvas);
    canvas->AddComponent<BlockManager>()->duration = duration;
    auto* view = ui::MakeFill("View", canvas->transform());
    // Nearly opaque: it also covers the loading screen of the reload it hides.
    view->gameObject()->AddComponent<engine::Image>()->color = {0.01f, 0.02f, 0.07f, 0.93f};
    MakeSpinner(view->transform(), {0.5f, 0.5f}, {0, 40}, 110);
    ui::MakeLabel("Caption", view->transform(), {0.5f, 0.5f}, {0, -70}, {640, 60}, "[please_wait]", 36,
                  ui::palette::kTextSoft);
    canvas->AddComponent<BlockView>()->view = view->gameObject();
    // Only the view is hidden. The canvas stays active, and with it BlockManager and BlockView.
    view->gameObject()->SetActive(false);
}

void EnsureBannerPlaceholder() {
    if (!engine::Application::isEditor() || SceneObject::Find("BannerPlaceholder")) return;
    auto* canvas = ui::MakeCanvas("BannerPlaceholder", 80);
    engine::DontDestroyOnLoad(canvas);
    // The pivot at the bottom centre sets the strip flush on the screen's lower edge.
    auto* strip = ui::MakeRect("Strip", canvas->transform(), {0.5f, 0}, {0, 0}, {620, 52}, {0.5f, 0});
    auto* img = strip->gameObject()->AddComponent<engine::Image>();
    img->color = {0.85f, 0.85f, 0.9f, 0.35f};
    // Keeps the strip from taking touches, so controls under it still work.
    img->raycastTarget = false;
    ui::MakeLabel("Label", strip->transform(), {0.5f, 0.5f}, {0, 0}, {600, 46}, "Banner (editor placeholder)",
                  24, ui::palette::kText);
    canvas->AddComponent<BannerPlaceholder>()->strip = strip->gameObject();
}

}  // namespace game::scenes
