/*
 * Builds ready-wired UI object trees in code and attaches them below the parent each caller passes
 * in. MakeRect and MakeFill create bare rectangles, while MakePanel, MakeLabel and MakeIcon each
 * put one graphic on such a rectangle. Dialogs, buttons and sliders are stacked from those pieces,
 * with decorative parts switched off as raycast targets so that the pointer reaches the control.
 * The builders keep no layout state between calls; only the painted icon sprites are shared.
 */
#include "game/scenes/ui_kit.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/localization/localize_ui_text.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/press_feedback.h"

namespace game::ui {

namespace {
// Paints an icon on first request and keeps it in a static slot, so later icons of that kind share
// one sprite. The index is unchecked, so each IconKind passed in must lie below kIconKindCount.
const engine::SpritePtr& IconSprite(content::IconKind kind) {
    static std::array<engine::SpritePtr, content::kIconKindCount> cache;
    auto& s = cache[static_cast<size_t>(kind)];
    if (!s) s = content::MakeIcon(kind, 128);
    return s;
}

// Mixes toward white and keeps alpha: with k = 0.5 a channel of 0.2 becomes 0.6.
glm::vec4 Lighter(glm::vec4 c, float k) { return {glm::mix(glm::vec3(c), glm::vec3(1), k), c.a}; }
// Scales toward black and keeps alpha: k = 0.45 leaves 55 percent, so 0.38 becomes about 0.21.
glm::vec4 Darker(glm::vec4 c, float k) { return {glm::vec3(c) * (1 - k), c.a}; }
}  // namespace

glm::vec4 ColorOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary: return palette::kPrimary;
        case ButtonKind::Secondary: return palette::kSecondary;
        case ButtonKind::Neutral: return palette::kNeutral;
        case ButtonKind::Success: return palette::kSuccess;
        case ButtonKind::Danger: return palette::kDanger;
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default, which lets compilers warn when a new kind lacks a case.
    return palette::kSecondary;
}

engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* obj = engine::SceneObject::Create(name);
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {900, 900};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    return obj;
}

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                                glm::vec2 pos, glm::vec2 size, glm::vec2 pivot) {
    auto* rt = engine::RectTransform::Create(name, parent);
    // One anchor point for both corners makes sizeDelta the plain size. With stretched anchors it
    // would be added to the parent's span instead.
    rt->SetAnchor(anchor);
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

engine::RectTransform* MakeFill(const std::string& name, engine::Transform* parent) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->Stretch();
    return rt;
}

engine::Image* MakePanel(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size, glm::vec4 color, float radius) {
    auto* rt = MakeRect(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    img->cornerRadius = radius;
    return img;
}

engine::Image* MakeDialog(const std::string& name, engine::Transform* parent, glm::vec2 size) {
    // The rim is the dialog's own image; the body sits inset on it.
    auto* rim = MakePanel(name, parent, {0.5f, 0.5f}, {0, 0}, size, palette::kPanelEdge, 34);
    auto* body = MakeFill("Body", rim->transform());
    // The inset of 4 matches the radii: 34 on the rim minus 4 gives the body's 30, so the rim
    // keeps an even width around the corners.
    body->SetOffsets({4, 4}, {-4, -4});
    auto* img = body->gameObject()->AddComponent<engine::Image>();
    img->color = palette::kPanel;
    img->cornerRadius = 30;
    // Content that callers add to the returned rim becomes a sibling of Body and comes after it in
    // child order.
    return rim;
}

engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                        glm::vec2 size, const std::string& text, int fontSize, glm::vec4 color,
                        engine::TextAnchor align, bool bold) {
    auto* rt = MakeRect(name, parent, anchor, pos, size);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    label->bold = bold;
    // Text must not catch the pointer, or a label lying over a button's face would take the press.
    label->raycastTarget = false;
    // A single '[' anywhere is enough to attach the localizer; the closing bracket is not checked
    // here. Text without one stays exactly as given.
    if (text.find('[') != std::string::npos) rt->gameObject()->AddComponent<LocalizeUIText>()->ReserveRoom();
    return label;
}

engine::Image* MakeIcon(const std::string& name, engine::Transform* parent, content::IconKind icon,
                        glm::vec2 anchor, glm::vec2 pos, float size, glm::vec4 color) {
    auto* rt = MakeRect(name, parent, anchor, pos, {size, size});
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->sprite = IconSprite(icon);
    // The sprite is shared with other icons, so tint and mirroring are set on this Image and never
    // on the sprite.
    img->color = color;
    img->preserveAspect = true;
    img->raycastTarget = false;
    // "Back", "previous" and "next" point the other way when the screen reads right to left.
    img->flipInRightToLeft = icon == content::IconKind::ArrowLeft || icon == content::IconKind::ArrowRight;
    return img;
}

namespace {
// Container with the Button; a shadow, the face (which catches the pointer) and a gloss below.
engine::Button* MakeButtonBody(engine::Transform* parent, const std::string& name, glm::vec2 size,
                               glm::vec4 color, float radius, glm::vec2 anchor, glm::vec2 pos,
                               std::function<void()> onClick) {
    auto* root = MakeRect(name, parent, anchor, pos, size);
    auto* shadow = MakeFill("Shadow", root->transform());
    // Equal offsets on both corners move the stretched shadow by 7 units without changing its
    // size.
    shadow->SetOffsets({0, -7}, {0, -7});
    auto* sh = shadow->gameObject()->AddComponent<engine::Image>();
    sh->color = {0, 0, 0.05f, 0.45f};
    sh->cornerRadius = radius;
    sh->raycastTarget = false;

    auto* faceRt = MakeFill("Face", root->transform());
    auto* face = faceRt->gameObject()->AddComponent<engine::Image>();
    face->color = color;
    face->cornerRadius = radius;

    auto* gloss = engine::RectTransform::Create("Gloss", root->transform());
    // The gloss spans half of the button's height, then is inset by 6 at the sides and 5 at the
    // outer edge. Its radius shrinks by 5 to follow the face's curve and stops at 0, so a face
    // radius of 3 does not give a negative one.
    gloss->SetAnchors({0, 0.5f}, {1, 1});
    gloss->SetOffsets({6, 0}, {-6, -5});
    auto* gl = gloss->gameObject()->AddComponent<engine::Image>();
    gl->color = {1, 1, 1, 0.16f};
    gl->cornerRadius = std::max(0.0f, radius - 5);
    gl->raycastTarget = false;

    auto* button = root->gameObject()->AddComponent<engine::Button>();
    // State colours act on the face alone; shadow and gloss keep theirs.
    button->targetGraphic = face;
    button->colors.highlightedColor = {1, 1, 1, 1};
    button->colors.pressedColor = {0.80f, 0.80f, 0.84f, 1};
    button->colors.disabledColor = {0.55f, 0.55f, 0.6f, 0.6f};
    // An empty function is not subscribed, because calling one throws std::bad_function_call. A
    // button without a handler still gives press feedback.
    if (onClick) button->onClick.Subscribe(std::move(onClick));
    root->gameObject()->AddComponent<PressFeedback>();
    return button;
}
}  // namespace

engine::Button* MakeButton(engine::Transform* parent, const ButtonDesc& desc, glm::vec2 anchor, glm::vec2 pos,
                           std::function<void()> onClick) {
    // Any negative radius selects the pill: the default height of 92 gives 46. Zero is kept and
    // means square corners.
    const float radius = desc.radius < 0 ? desc.size.y * 0.5f : desc.radius;
    auto* button = MakeButtonBody(parent, desc.name, desc.size, ColorOf(desc.kind), radius, anchor, pos,
                                  std::move(onClick));
    engine::Transform* t = button->transform();
    const float iconSize = desc.size.y * 0.5f;
    // Without a label the icon grows from 50 to 64 percent of the height and sits in the centre.
    // With neither label nor icon the bare button is returned.
    if (desc.label.empty()) {
        if (desc.icon) MakeIcon("Icon", t, *desc.icon, {0.5f, 0.5f}, {0, 0}, desc.size.y * 0.64f);
        return button;
    }
    float textLeft = 24;
    if (desc.icon) {
        // For the default 92-high pill the icon is 46 wide and centred at 27.6 + 23 + 8 = 58.6, so
        // it ends at 81.6. The text then starts at 27.6 + 46 + 16 = 89.6, which leaves a gap of 8.
        MakeIcon("Icon", t, *desc.icon, {0, 0.5f}, {radius * 0.6f + iconSize * 0.5f + 8, 0}, iconSize);
        textLeft = radius * 0.6f + iconSize + 16;
    }
    auto* label = MakeLabel("Label", t, {0.5f, 0.5f}, {0, 0}, desc.size, desc.label, desc.fontSize,
                            palette::kText, engine::TextAnchor::MiddleCenter, true);
    label->wrap = false;
    label->gameObject()->AddComponent<FitFontToWidth>();  // a long word in another language gets smaller
    auto* lrt = label->rectTransform();
    // Stretching replaces the centred rectangle from MakeLabel, and the offsets must follow
    // because they are margins from the stretched edges. On a 420-wide button with an icon the
    // text runs from 89.6 to 392; without one it runs from 24 to 396.
    lrt->Stretch();
    // With an icon the label centres in the room right of it.
    lrt->SetOffsets({desc.icon ? textLeft : 24.0f, 0}, {desc.icon ? -28.0f : -24.0f, 0});
    return button;
}

engine::Button* MakeRoundButton(engine::Transform* parent, const std::string& name, content::IconKind icon,
                                ButtonKind kind, float diameter, glm::vec2 anchor, glm::vec2 pos,
                                std::function<void()> onClick) {
    // A square body whose radius is half its side is a circle: diameter 100 gives radius 50 and an
    // icon of 56.
    auto* button = MakeButtonBody(parent, name, {diameter, diameter}, ColorOf(kind), diameter * 0.5f, anchor,
                                  pos, std::move(onClick));
    MakeIcon("Icon", button->transform(), icon, {0.5f, 0.5f}, {0, 0}, diameter * 0.56f);
    return button;
}

engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                           glm::vec2 pos, glm::vec2 size) {
    auto* root = MakeRect(name, parent, anchor, pos, size);
    auto* slider = root->gameObject()->AddComponent<engine::Slider>();

    // A tall invisible hit area makes the thin track easy to grab.
    auto* hit = root->gameObject()->AddComponent<engine::Image>();
    hit->color = {0, 0, 0, 0};

    const float trackH = 16;
    auto* track = engine::RectTransform::Create("Track", root->transform());
    // The anchors span the full width at mid-height, so a width delta of 0 means exactly as wide
    // as the root, while the height is trackH itself.
    track->SetAnchors({0, 0.5f}, {1, 0.5f});
    track->sizeDelta = {0, trackH};
    auto* trackImg = track->gameObject()->AddComponent<engine::Image>();
    trackImg->color = Darker(palette::kRow, 0.45f);
    trackImg->cornerRadius = trackH * 0.5f;
    trackImg->raycastTarget = false;

    auto* fill = engine::RectTransform::Create("Fill", track->transform());
    // The fill is a child of the track, so its anchors are fractions of the track's length; it
    // starts out covering half.
    fill->SetAnchors({0, 0}, {0.5f, 1});
    fill->sizeDelta = {0, 0};
    auto* fillImg = fill->gameObject()->AddComponent<engine::Image>();
    fillImg->color = palette::kPrimary;
    fillImg->cornerRadius = trackH * 0.5f;
    fillImg->raycastTarget = false;

    // The knob travels inside the track's ends.
    auto* area = engine::RectTransform::Create("HandleArea", root->transform());
    area->Stretch();
    // On a 300-wide slider this leaves the knob's centre 268 units of travel, 16 short of either
    // end.
    area->SetOffsets({16, 0}, {-16, 0});
    auto* handle = engine::RectTransform::Create("Handle", area->transform());
    handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    handle->sizeDelta = {44, 44};
    auto* knob = handle->gameObject()->AddComponent<engine::Image>();
    knob->color = Lighter(palette::kTitle, 0.5f);
    knob->cornerRadius = 22;
    knob->raycastTarget = false;

    // The slider gets its parts before SetRange, so they are in place when the range is applied.
    // The root's clear image catches the pointer, but the press colour shows on the knob.
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    slider->colors.highlightedColor = {1, 1, 1, 1};
    slider->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
    slider->SetRange(0, 1);
    return slider;
}

}  // namespace game::ui
