/*
 * Assembles a playable level in code: surroundings and camera, pad and rockets, the rocket-choice
 * screen, the in-level menu, then whatever section builders were registered beforehand. Build is
 * the entry point and runs once the registrations are in. It fills a LevelContext step by step and
 * passes it to each registered builder, so the order inside Build matters: a builder may read the
 * controller, HUD, menu, camera and section roots. The UI helpers return pointers that Build
 * copies into the controller's fields. Their button callbacks hold Ref handles and test them
 * before use. The registered builders are kept outside any scene and serve later builds too.
 */
#include "game/scenes/level/level_scene.h"

#include "engine/core/scene.h"
#include "game/scenes/level/level_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/alpha_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/table_layout.h"
#include "engine/ui/text.h"
#include "game/ads/bottom_banner_manager.h"
#include "game/ads/button_internet_check.h"
#include "game/ads/restart_reward.h"
#include "game/ads/reward_ready_view.h"
#include "game/content/mesh_builder.h"
#include "game/flow/campaign.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/tap_click.h"
#include "game/mission/device_controls.h"
#include "game/mission/game_controller.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "game/scenes/choice_highlight.h"
#include "game/scenes/fit_font_to_width.h"
#include "game/scenes/level/level_settings.h"
#include "game/scenes/level/loss_reason_text.h"
#include "game/scenes/level/win_result_line.h"
#include "game/scenes/level_choice.h"
#include "game/scenes/press_feedback.h"
#include "game/scenes/responsive_layout.h"
#include "game/scenes/rocket_glyphs.h"
#include "game/scenes/rocket_models.h"
#include "game/scenes/scene_setup.h"
#include "game/scenes/service_views.h"
#include "game/scenes/tall_screen_fov.h"
#include "game/scenes/ui_kit.h"

namespace game {

namespace {
using content::IconKind;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

// The list is a local static, created on first use, so a registration made while other static
// objects are being initialised finds a valid vector whatever the initialisation order. Adding,
// counting, clearing and Build all work on this one list.
std::vector<SectionBuilder>& Builders() {
    static std::vector<SectionBuilder> builders;
    return builders;
}

// Root object names by section index. Build creates sections[i] from entry i and the controller's
// gameScenes use the same index, so reordering the names alone would mislabel the sections without
// moving any content.
constexpr const char* kSectionNames[7] = {"LaunchPad", "Ascent",  "Separation", "Docking",
                                          "Rescue",    "Reentry", "Landing"};

// --- The launch pad ---

engine::MeshRenderer* Solid(const std::string& name, Transform* parent, const engine::MeshPtr& mesh,
                            const engine::MaterialPtr& mat, glm::vec3 pos, glm::vec3 scale) {
    // Position and scale are local to the parent, so parts of the tower move with the tower
    // object. The mesh and material are shared rather than copied, which lets one box mesh serve
    // the pad, the stripes, the posts and the rungs at different scales.
    auto* obj = SceneObject::Create(name, parent);
    obj->transform()->SetLocalPosition(pos);
    obj->transform()->SetLocalScale(scale);
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(mat);
    return r;
}

// Builds the static scenery under the launch section's root, so it is switched off together with
// that section. Heights are tied together: the pad is centred at 0.3 and is 0.6 thick, which puts
// its top at 0.6, the height used for the tower's base and for the rocket stand in Build.
void BuildPad(Transform* section) {
    const auto box = content::MakeBox();
    const auto ground = engine::Material::Create("Ground", {0.30f, 0.33f, 0.30f, 1});
    const auto concrete = engine::Material::Create("Concrete", {0.56f, 0.57f, 0.60f, 1});
    const auto steel = engine::Material::Create("TowerRed", {0.80f, 0.22f, 0.16f, 1});
    const auto stripe = engine::Material::Create("Stripe", {1.0f, 0.78f, 0.16f, 1});
    auto* g = SceneObject::Create("Ground", section);
    g->transform()->SetLocalScale({160, 1, 160});
    auto* gr = g->AddComponent<engine::MeshRenderer>();
    gr->mesh = content::MakePlane({1, 1});
    gr->SetSharedMaterial(ground);

    Solid("Pad", section, box, concrete, {0, 0.3f, 0}, {5, 0.6f, 5});
    // Centred at 0.61 with a thickness of 0.02, the stripe spans 0.60 to 0.62, so its upper face
    // lies above the pad's top instead of sharing its plane, where the two surfaces would flicker.
    Solid("PadStripeFront", section, box, stripe, {0, 0.61f, 2.3f}, {4.6f, 0.02f, 0.18f});
    Solid("PadStripeBack", section, box, stripe, {0, 0.61f, -2.3f}, {4.6f, 0.02f, 0.18f});
    // Service tower beside the rocket: four posts, rungs and an access arm.
    auto* tower = SceneObject::Create("Tower", section);
    // Local height 0 of the tower is the pad's top. The z of -0.4 is balanced by the arm's local z
    // of 0.4, so the arm points along the rocket's own axis plane at z = 0.
    tower->transform()->SetLocalPosition({-2.6f, 0.6f, -0.4f});
    // The remainder picks the x side and the quotient the z side: posts 0 to 3 stand at (-0.45,
    // -0.45), (0.45, -0.45), (-0.45, 0.45) and (0.45, 0.45). A height of 6.4 centred at 3.2 makes
    // them start exactly at the tower's base.
    for (int i = 0; i < 4; ++i)
        Solid("Post" + std::to_string(i), tower->transform(), box, steel,
              {(i % 2) * 0.9f - 0.45f, 3.2f, (i / 2) * 0.9f - 0.45f}, {0.12f, 6.4f, 0.12f});
    // Rungs run from 0.5 to 0.5 + 7 * 0.8 = 6.1, which stays below the post tops at 6.4. Changing
    // the count or the spacing needs a check against that height.
    for (int i = 0; i < 8; ++i)
        Solid("Rung" + std::to_string(i), tower->transform(), box, steel, {0, 0.5f + i * 0.8f, 0},
              {1.0f, 0.08f, 1.0f});
    // Centred at 0.95 and 1.5 long, the arm reaches from 0.2 to 1.7 in tower space, which is x =
    // -2.4 to -0.9 in the section. It therefore ends short of the rocket's centre line at x = 0.
    Solid("Arm", tower->transform(), box, steel, {0.95f, 4.4f, 0.4f}, {1.5f, 0.12f, 0.3f});
    Solid("Beacon", tower->transform(), content::MakeSphere(0.5f, 16, 12),
          engine::Material::Create("Beacon", {1, 0.3f, 0.2f, 1}), {0, 6.55f, 0}, glm::vec3(0.22f));
}

// --- Rocket-choice panel ---

struct ChoiceUi {
    // Handles gathered while the choice screen is built. Build copies the ones the controller
    // needs into its fields; the struct itself does not live past Build and owns none of the scene
    // objects.
    SceneObject* panel = nullptr;
    SceneObject* sectionPanel = nullptr;
    SceneObject* colorPanel = nullptr;
    SceneObject* colorPanel2 = nullptr;
    SceneObject* startButton = nullptr;
    // These three lists run in parallel: entry i of each belongs to rocket type i, so they must be
    // filled together and in type order.
    std::vector<Ref<engine::Image>> typeImages;
    std::vector<engine::SpritePtr> typeOff, typeOn;
};

// One row of three variant buttons for a section, bound to the builder. On a tall screen the
// three rows stand side by side as compact columns.
void MakeSectionRow(Transform* panel, const std::string& name, const std::string& caption, int index,
                    BuildRocketController* builder, void (BuildRocketController::*choose)(int),
                    int (BuildRocketController::*current)() const) {
    // Rows hang from the panel's top edge: index 0, 1 and 2 give y = -22, -144 and -266. With a
    // height of 112 the step of 122 leaves a gap of 10, and the last row ends at -378 inside the
    // 400-high panel.
    const float y = -22 - 122.0f * index;
    auto* row = ui::MakeRect(name, panel, {0.5f, 1}, {0, y}, {320, 112}, {0.5f, 1});
    auto* rowLayout = row->gameObject()->AddComponent<ui::ResponsiveLayout>();
    rowLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, y}, .size = {320, 112}};
    // On a tall screen the index moves the row sideways instead: x = -208, 0 and 208. Columns 200
    // wide then have gaps of 8 and cover 616 of the panel's 650.
    rowLayout->portrait = {.anchor = {0.5f, 1}, .pos = {(index - 1) * 208.0f, -14}, .size = {200, 118}};
    ui::MakeLabel("Caption", row->transform(), {0.5f, 1}, {0, -18}, {200, 36}, caption, 26,
                  ui::palette::kTextSoft);
    auto* highlight = row->gameObject()->AddComponent<ui::ChoiceHighlight>();
    Ref<BuildRocketController> b = builder;
    // The highlight asks the builder for the chosen variant through the member function passed in,
    // so no second copy of the choice is kept here. If the builder is gone the answer is -1, which
    // is no variant's number.
    highlight->current = [b, current] { return b ? (b.Get()->*current)() : -1; };
    highlight->normalColor = ui::palette::kSecondary;
    highlight->selectedColor = ui::palette::kSelected;
    for (int i = 0; i < scenes::kSectionVariants; ++i) {
        // The variant number i is captured by value because the callback runs long after the loop
        // has ended. Keys sit at x = -100, 0 and 100, and being 88 wide they leave gaps of 12.
        auto* button = ui::MakeButton(row->transform(),
                                      {.name = "Variant" + std::to_string(i), .size = {88, 64}, .radius = 18},
                                      {0.5f, 0}, {(i - 1) * 100.0f, 36}, [b, choose, i] {
                                          if (b) (b.Get()->*choose)(i);
                                      });
        // Each key shows the part it fits.
        auto* preview = ui::MakeFill("Preview", button->transform());
        preview->SetOffsets({4, 4}, {-4, -4});
        auto* picture = preview->gameObject()->AddComponent<engine::Image>();
        picture->sprite = scenes::MakeSectionGlyph(index, i);
        picture->preserveAspect = true;
        // The picture covers nearly the whole key, so it must not take part in hit testing or it
        // would catch the touch meant for the button beneath it.
        picture->raycastTarget = false;
        auto* buttonLayout = button->gameObject()->AddComponent<ui::ResponsiveLayout>();
        buttonLayout->landscape = {.anchor = {0.5f, 0}, .pos = {(i - 1) * 100.0f, 36}, .size = {88, 64}};
        // The narrow columns need smaller keys: 58 wide at x = -64, 0 and 64, they span -93 to 93
        // and fit the column's width of 200.
        buttonLayout->portrait = {.anchor = {0.5f, 0}, .pos = {(i - 1) * 64.0f, 34}, .size = {58, 58}};
        // Faces are appended in variant order, so a face's position in the list equals the number
        // the builder reports. The lookup relies on MakeButton giving the button a child called
        // Face that carries an Image.
        highlight->faces.emplace_back(
            button->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>());
    }
}

// One row function serves the three rocket sections by taking the builder's choose and current
// member functions as pointers. The index passed to it sets both the row's place and which set of
// glyphs is drawn, so it has to match the section whose functions go with it.
SceneObject* MakeSectionPanel(Transform* parent, BuildRocketController* builder) {
    auto* panel = ui::MakeDialog("SectionPanel", parent, {360, 400});
    auto* layout = panel->gameObject()->AddComponent<ui::ResponsiveLayout>();
    // The colour panels use these same anchors and positions in both orientations, so the side
    // panel stays in one place when the player switches rocket type.
    layout->landscape = {.anchor = {1, 0.5f}, .pos = {-210, 10}, .size = {360, 400}};
    layout->portrait = {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {650, 150}};
    Transform* t = panel->transform();
    MakeSectionRow(t, "TopRow", "[rocket_top]", 0, builder, &BuildRocketController::ChooseRocketTopBitButton,
                   &BuildRocketController::topRocketNumber);
    MakeSectionRow(t, "CenterRow", "[rocket_center]", 1, builder,
                   &BuildRocketController::ChooseRocketCenterBitButton,
                   &BuildRocketController::centerRocketNumber);
    MakeSectionRow(t, "BottomRow", "[rocket_bottom]", 2, builder,
                   &BuildRocketController::ChooseRocketBottomBitButton,
                   &BuildRocketController::bottomRocketNumber);
    return panel->gameObject();
}

// Called twice by MakeChoicePanel, once for each special rocket, with the same paints. A swatch
// passes its position in that list to the controller, and Build gives the controller the same list
// as InappMaterial, so the numbers agree as long as both come from one source.
SceneObject* MakeColorPanel(Transform* parent, const std::string& name, GameController* controller,
                            const std::vector<engine::MaterialPtr>& paints) {
    auto* panel = ui::MakeDialog(name, parent, {360, 250});
    auto* layout = panel->gameObject()->AddComponent<ui::ResponsiveLayout>();
    layout->landscape = {.anchor = {1, 0.5f}, .pos = {-210, 10}, .size = {360, 250}};
    layout->portrait = {.anchor = {0.5f, 0}, .pos = {0, 250}, .size = {600, 150}};
    Transform* t = panel->transform();
    ui::MakeLabel("Title", t, {0.5f, 1}, {0, -36}, {330, 44}, "[choose_color]", 28, ui::palette::kTitle,
                  engine::TextAnchor::MiddleCenter, true);
    auto* grid = ui::MakeRect("Swatches", t, {0.5f, 0.5f}, {0, -34}, {330, 150});
    auto* table = grid->gameObject()->AddComponent<engine::TableLayout>();
    table->columns = 3;
    table->cellSize = {104, 74};
    table->padding = {8, 0};
    auto* gridLayout = grid->gameObject()->AddComponent<ui::ResponsiveLayout>();
    // Three columns stack the swatches in rows for the wide layout. The tall layout has a panel
    // only 150 high, so it uses five columns, which keeps up to five paints in a single row; a
    // sixth would start a second one.
    gridLayout->landscape = {.anchor = {0.5f, 0.5f}, .pos = {0, -34}, .size = {330, 150}, .tableColumns = 3};
    gridLayout->portrait = {.anchor = {0.5f, 0.5f}, .pos = {0, -24}, .size = {540, 74}, .tableColumns = 5};
    auto* highlight = grid->gameObject()->AddComponent<ui::ChoiceHighlight>();
    Ref<GameController> c = controller;
    // A paint number is reported only while inappRocketNumber is above 0. Otherwise, or when the
    // controller is gone, the result is -1 and no swatch is marked, even if a paint number is
    // still stored.
    highlight->current = [c] { return c && c->inappRocketNumber > 0 ? c->inappMaterialNumber : -1; };
    // Made once and kept for the life of the program, so the swatches of both panels, and of later
    // level builds, share one sprite.
    static const engine::SpritePtr ring = content::MakeRing(96, 10);
    for (size_t i = 0; i < paints.size(); ++i) {
        // A separate int is taken from the loop counter so the callback can capture it by value in
        // the type ChooseRocketColor is given.
        const int index = static_cast<int>(i);
        auto* swatch = ui::MakeRoundButton(grid->transform(), "Paint" + std::to_string(i), IconKind::Check,
                                           ui::ButtonKind::Neutral, 62, {0, 1}, {0, 0}, [c, index] {
                                               if (c) c->ChooseRocketColor(index);
                                           });
        swatch->gameObject()->AddComponent<TapClick>();
        auto* face = swatch->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>();
        // The colour is read once, here. Changing a paint material afterwards would leave its
        // swatch with the old tint.
        face->color = paints[i]->color;
        // A ring and the check mark show the chosen paint.
        auto* rim = ui::MakeFill("Rim", swatch->transform());
        rim->SetOffsets({-7, -7}, {7, 7});
        auto* rimImg = rim->gameObject()->AddComponent<engine::Image>();
        rimImg->sprite = ring;
        rimImg->raycastTarget = false;
        auto* icon = swatch->transform()->Find("Icon")->gameObject();
        // The check mark is moved under the ring so both belong to one object. The highlight then
        // needs a single marker per swatch, and switching the ring off hides the check mark with
        // it.
        icon->transform()->SetParent(rim->transform(), false);
        // Markers are matched by position, so this list must keep the order of the paints.
        highlight->markers.emplace_back(rim->gameObject());
    }
    // Requested after the loop, when the swatches are in place as children; they were created at
    // (0, 0) and get their real positions from the table.
    table->repositionNow = true;
    // Starts hidden because the assembled rocket, whose side panel is the section one, is the type
    // marked at first. Choosing a special rocket's tile opens its colour panel.
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// Creates the type list, the three alternative side panels and the start button under one
// full-size root, so hiding that root hides the whole choice screen. It returns the pieces and
// leaves the controller's fields to Build.
ChoiceUi MakeChoicePanel(Transform* canvas, GameController* controller, BuildRocketController* builder,
                         const std::vector<engine::MaterialPtr>& paints) {
    ChoiceUi ui;
    auto* root = ui::MakeFill("ChooseRocketsPanel", canvas);
    ui.panel = root->gameObject();
    Ref<GameController> c = controller;

    // Rocket types: the assembled rocket and the special ones.
    auto* types = ui::MakeDialog("TypePanel", root->transform(), {240, 590});
    auto* typeLayout = types->gameObject()->AddComponent<ui::ResponsiveLayout>();
    typeLayout->landscape = {.anchor = {0, 0.5f}, .pos = {160, 0}, .size = {240, 590}};
    typeLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -250}, .size = {600, 250}};
    auto* typeTitle =
        ui::MakeLabel("Title", types->transform(), {0.5f, 1}, {0, -50}, {220, 76}, "[choose_rocket]", 26,
                      ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    auto* titleLayout = typeTitle->gameObject()->AddComponent<ui::ResponsiveLayout>();
    titleLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, -50}, .size = {220, 76}};
    titleLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -32}, .size = {560, 44}};
    auto* list = ui::MakeRect("Types", types->transform(), {0.5f, 1}, {0, -96}, {200, 470}, {0.5f, 1});
    auto* table = list->gameObject()->AddComponent<engine::TableLayout>();
    table->cellSize = {180, 158};
    auto* listLayout = list->gameObject()->AddComponent<ui::ResponsiveLayout>();
    listLayout->landscape = {.anchor = {0.5f, 1}, .pos = {0, -96}, .size = {180, 470}, .tableColumns = 1};
    listLayout->portrait = {.anchor = {0.5f, 1}, .pos = {0, -60}, .size = {540, 160}, .tableColumns = 3};

    // Both arrays are indexed by rocket type in the loop below, so each needs at least 1 +
    // kSpecialRockets entries, in the order the controller stores its rockets: the assembled one
    // first, then the special ones.
    const scenes::RocketGlyph glyphs[] = {scenes::RocketGlyph::Classic, scenes::RocketGlyph::Arrow,
                                          scenes::RocketGlyph::Retro};
    const char* names[] = {"[rocket_classic]", "[rocket_special] 1", "[rocket_special] 2"};
    auto offTile = scenes::MakeTypeTile(false);
    auto onTile = scenes::MakeTypeTile(true);
    std::vector<SceneObject*> colorPanels;
    for (int i = 0; i < 1 + scenes::kSpecialRockets; ++i) {
        auto* cell = ui::MakeRect("Type" + std::to_string(i), list->transform(), {0, 1}, {0, 0}, {170, 150});
        auto* tile = cell->gameObject()->AddComponent<engine::Image>();
        // Type 0 starts with the lit tile, which agrees with the section panel being the side
        // panel left open.
        tile->sprite = i == 0 ? onTile : offTile;
        tile->type = engine::ImageType::Sliced;
        auto* button = cell->gameObject()->AddComponent<engine::Button>();
        button->colors.highlightedColor = {1, 1, 1, 1};
        button->colors.pressedColor = {0.8f, 0.8f, 0.85f, 1};
        cell->gameObject()->AddComponent<ui::PressFeedback>();
        auto* glyph = ui::MakeRect("Glyph", cell->transform(), {0.5f, 1}, {0, -52}, {66, 88});
        auto* gi = glyph->gameObject()->AddComponent<engine::Image>();
        gi->sprite = scenes::MakeRocketGlyph(glyphs[i], 128);
        gi->preserveAspect = true;
        gi->raycastTarget = false;
        ui::MakeLabel("Name", cell->transform(), {0.5f, 0}, {0, 24}, {164, 34}, names[i], 22,
                      ui::palette::kText, engine::TextAnchor::MiddleCenter, true);
        ui.typeImages.emplace_back(tile);
        // The same two sprites are stored for each type. The controller takes one off and one on
        // sprite per tile, so the lists must be as long as typeImages even though their entries
        // are equal.
        ui.typeOff.push_back(offTile);
        ui.typeOn.push_back(onTile);
        const int value = i;
        button->onClick.Subscribe([c, value] {
            if (!c) return;
            // Set before the type change so that ChangeRocketType already sees the new flag. Value
            // 0, the assembled rocket, gives false; 1 and 2 give true.
            c->isPaidRocket = value > 0;
            c->ChangeRocketType(value);
        });
    }
    table->repositionNow = true;

    ui.sectionPanel = MakeSectionPanel(root->transform(), builder);
    ui.colorPanel = MakeColorPanel(root->transform(), "ChooseColorPanel", controller, paints);
    ui.colorPanel2 = MakeColorPanel(root->transform(), "ChooseColorPanel2", controller, paints);

    // The panel beside the rocket follows the chosen type: sections for the assembled rocket,
    // a colour panel for each special one.
    std::vector<Ref<SceneObject>> sidePanels = {ui.sectionPanel, ui.colorPanel, ui.colorPanel2};
    // Adds a second handler to each tile, subscribed after the one that informs the controller. It
    // shows the panel whose position equals the tile's number and hides the others: tile 1 turns
    // the first colour panel on and the section and second colour panels off. The list is captured
    // by value as Refs, so a destroyed panel is skipped.
    for (size_t i = 0; i < ui.typeImages.size(); ++i) {
        auto* button = ui.typeImages[i]->gameObject()->GetComponent<engine::Button>();
        button->onClick.Subscribe([sidePanels, i] {
            for (size_t k = 0; k < sidePanels.size(); ++k)
                if (auto* p = sidePanels[k].Get()) p->SetActive(k == i);
        });
    }

    auto* start = ui::MakeButton(root->transform(),
                                 {.name = "StartButton",
                                  .label = "[start]",
                                  .icon = IconKind::ArrowUp,
                                  .kind = ui::ButtonKind::Primary,
                                  .size = {380, 104},
                                  .fontSize = 44},
                                 {0.5f, 0}, {0, 86}, [c] {
                                     if (c) c->DoRoket();
                                 });
    start->gameObject()->AddComponent<engine::FadeGroup>();
    auto* fade = start->gameObject()->AddComponent<engine::AlphaTween>();
    fade->duration = 0.4f;
    fade->from = 1;
    fade->to = 0;
    // Disabled on creation so that the fade from 1 to 0 does not start by itself as soon as the
    // button is shown; it has to be enabled when the button should disappear.
    fade->SetEnabled(false);
    // Hidden until something shows it through the controller's startButton field, which Build sets
    // from this struct.
    start->gameObject()->SetActive(false);
    ui.startButton = start->gameObject();
    return ui;
}

// --- In-level menu ---

SceneObject* MakeShadeDialog(Transform* canvas, const std::string& name, glm::vec2 size, Transform*& dialog) {
    // Gives back two things: the shade as the return value, which is what gets shown and hidden,
    // and the dialog through the reference parameter, which is where callers add labels and
    // buttons. Adding content to the shade instead would place it outside the dialog's frame.
    auto* shade = ui::MakeFill(name, canvas);
    auto* img = shade->gameObject()->AddComponent<engine::Image>();
    img->color = ui::palette::kShade;  // catches touches so nothing behind is pressed
    dialog = ui::MakeDialog("Dialog", shade->transform(), size)->transform();
    return shade->gameObject();
}

// Two buttons at the same spot stand for one switch. The Enabled button carries the turn-off
// action and the Disabled button the turn-on action, because each is pressed while its own state
// holds. Mind the argument order: turnOff comes before turnOn. Which of the two is visible is left
// to whoever holds the refs.
void MakeSwitchPair(Transform* parent, glm::vec2 pos, IconKind on, IconKind off, NGameMenu::ObjectRef& onRef,
                    NGameMenu::ObjectRef& offRef, std::function<void()> turnOff,
                    std::function<void()> turnOn) {
    onRef = ui::MakeRoundButton(parent, "Enabled", on, ui::ButtonKind::Success, 84, {0.5f, 0}, pos,
                                std::move(turnOff))
                ->gameObject();
    offRef = ui::MakeRoundButton(parent, "Disabled", off, ui::ButtonKind::Neutral, 84, {0.5f, 0}, pos,
                                 std::move(turnOn))
                 ->gameObject();
}

// The menu component lives on its own object outside the canvas, so hiding a panel never disables
// the menu itself. Panels are created after the pause button on the same canvas, so an open dialog
// is drawn over it and its shade takes the touches.
NGameMenu* MakeLevelMenu(Transform* canvas) {
    auto* menu = SceneObject::Create("LevelMenu")->AddComponent<NGameMenu>();
    Ref<NGameMenu> m = menu;

    // A strip 150 high hanging from the top edge, made far wider than the layout so its ends stay
    // off screen. It fades from 0.55 opacity to nothing at the bottom and ignores touches.
    auto* hat = ui::MakeRect("HatImage", canvas, {0.5f, 1}, {0, 0}, {4000, 150}, {0.5f, 1});
    auto* hatImg = hat->gameObject()->AddComponent<engine::Image>();
    hatImg->color = {0.01f, 0.02f, 0.07f, 0.55f};
    hatImg->bottomColor = glm::vec4{0.01f, 0.02f, 0.07f, 0};
    hatImg->raycastTarget = false;
    menu->HatImage = hat->gameObject();

    auto* main = ui::MakeFill("MainPanel", canvas);
    menu->mainPanel = main->gameObject();
    menu->pauseButton = ui::MakeRoundButton(main->transform(), "PauseButton", IconKind::Pause,
                                            ui::ButtonKind::Secondary, 92, {1, 1}, {-76, -76},
                                            [m] {
                                                if (m) m->OnPauseButton_Click();
                                            })
                            ->gameObject();

    // This pointer is reused: each MakeShadeDialog call below redirects it to a new dialog, so the
    // widgets that follow belong to the most recent one. Moving a block of widgets past the next
    // call would put them in the wrong panel.
    Transform* d = nullptr;
    menu->PausePanel = MakeShadeDialog(canvas, "PausePanel", {560, 600}, d);
    ui::MakeLabel("Title", d, {0.5f, 1}, {0, -58}, {500, 70}, "[pause]", 48, ui::palette::kTitle,
                  engine::TextAnchor::MiddleCenter, true);
    ui::MakeButton(d,
                   {.name = "ResumeButton",
                    .label = "[resume]",
                    .icon = IconKind::Play,
                    .kind = ui::ButtonKind::Primary,
                    .size = {440, 96},
                    .fontSize = 38},
                   {0.5f, 1}, {0, -160}, [m] {
                       if (m) m->OnPlayBackButton_Click();
                   });
    ui::MakeButton(d, {.name = "RestartButton", .label = "[restart]", .icon = IconKind::Restart}, {0.5f, 1},
                   {0, -270}, [m] {
                       if (m) m->OnRestartButton_Click();
                   });
    ui::MakeButton(
        d, {.name = "MenuButton", .label = "[menu]", .icon = IconKind::Home, .kind = ui::ButtonKind::Neutral},
        {0.5f, 1}, {0, -374}, [m] {
            if (m) m->OnMenuButton_Click();
        });
    // The pairs sit at x = -70 and 70. With buttons 84 wide that leaves 56 between the sound and
    // music switches.
    MakeSwitchPair(
        d, {-70, 80}, IconKind::SoundOn, IconKind::SoundOff, menu->soundEnabledButton,
        menu->soundDisabledButton,
        [m] {
            if (m) m->OnSoundEnabledButton_Click();
        },
        [m] {
            if (m) m->OnSoundDisabledButton_Click();
        });
    MakeSwitchPair(
        d, {70, 80}, IconKind::MusicOn, IconKind::MusicOff, menu->musicEnabledButton,
        menu->musicDisabledButton,
        [m] {
            if (m) m->OnMusicEnabledButton_Click();
        },
        [m] {
            if (m) m->OnMusicDisabledButton_Click();
        });

    menu->winLabel = MakeShadeDialog(canvas, "WinPanel", {580, 590}, d);
    // The stars are the campaign's (kept per level for the level choice); the line under the title
    // says the time and the retries they count.
    auto* earned = d->gameObject()->AddComponent<ui::EarnedStars>();
    // The middle star is larger and higher than its neighbours: the three stand at (-96, -72), (0,
    // -58) and (96, -72), with sizes 76, 96 and 76. Their order in the array is left to right.
    for (int i = 0; i < 3; ++i)
        earned->stars[i] = ui::MakeIcon("Star" + std::to_string(i), d, IconKind::Star, {0.5f, 1},
                                        {(i - 1) * 96.0f, i == 1 ? -58.0f : -72.0f}, i == 1 ? 96 : 76,
                                        ui::palette::kSelected);
    auto* resultLine = d->gameObject()->AddComponent<WinResultLine>();
    auto* title = ui::MakeLabel("Title", d, {0.5f, 1}, {0, -150}, {540, 64}, "[win_title]", 46,
                                ui::palette::kTitle, engine::TextAnchor::MiddleCenter, true);
    // Wrapping is turned off so a long translation stays on one line; the fitting component then
    // reduces the font instead of letting the title run into the result line below.
    title->wrap = false;
    title->gameObject()->AddComponent<ui::FitFontToWidth>();
    // Created empty and handed to WinResultLine through its result field just below, as the text
    // depends on how the mission went.
    auto* result = ui::MakeLabel("Result", d, {0.5f, 1}, {0, -208}, {540, 44}, "", 24, ui::palette::kTextSoft,
                                 engine::TextAnchor::MiddleCenter, true);
    result->wrap = false;  // one line between the title and the buttons, smaller when long
    result->gameObject()->AddComponent<ui::FitFontToWidth>();
    resultLine->result = result;
    ui::MakeButton(d,
                   {.name = "NextLevelButton",
                    .label = "[next_level]",
                    .icon = IconKind::ArrowRight,
                    .kind = ui::ButtonKind::Primary,
                    .size = {460, 96},
                    .fontSize = 38},
                   {0.5f, 1}, {0, -290}, [m] {
                       if (m) m->OnNextLevelButton_Click();
                   });
    ui::MakeButton(d, {.name = "RestartButton", .label = "[restart]", .icon = IconKind::Restart}, {0.5f, 1},
                   {0, -396}, [m] {
                       if (m) m->OnRestartButton_Click();
                   });
    ui::MakeButton(
        d, {.name = "MenuButton", .label = "[menu]", .icon = IconKind::Home, .kind = ui::ButtonKind::Neutral},
        {0.5f, 1}, {0, -496}, [m] {
            if (m) m->OnMenuButton_Click();
        });

    // The two restarts differ: the plain button calls the menu directly, while the video button
    // goes through the connection check and RestartReward. The reward components sit on the
    // panel's root, not on the button, so they do not depend on the button being visible.
    menu->lossLabel = MakeShadeDialog(canvas, "LossPanel", {600, 600}, d);
    ui::MakeLabel("Title", d, {0.5f, 1}, {0, -64}, {540, 70}, "[lose_title]", 46, ui::palette::kDanger,
                  engine::TextAnchor::MiddleCenter, true);
    auto* reason = ui::MakeLabel("Reason", d, {0.5f, 1}, {0, -130}, {540, 64}, "", 25, ui::palette::kText,
                                 engine::TextAnchor::MiddleCenter, true);
    reason->gameObject()->AddComponent<LossReasonText>();
    // The video restart: only when online, then a rewarded video whose reward restarts at the checkpoint.
    auto* unavailable = ui::MakeLabel("VideoUnavailable", d, {0.5f, 1}, {0, -266}, {560, 90},
                                      "[video_unavailable]", 26, ui::palette::kTextSoft);
    auto* reward = menu->lossLabel->AddComponent<RestartReward>();
    reward->menu = menu;
    Ref<RestartReward> rr = reward;
    // No click action is given on purpose: the press is handled by ButtonInternetCheck, and the
    // video is requested only from its connection event. An action here would bypass that check.
    auto* video = ui::MakeButton(d,
                                 {.name = "RestartAfterVideoButton",
                                  .label = "[restart_video]",
                                  .icon = IconKind::Play,
                                  .kind = ui::ButtonKind::Success,
                                  .size = {530, 96},
                                  .fontSize = 26},
                                 {0.5f, 1}, {0, -266}, nullptr);
    video->gameObject()->AddComponent<TapClick>();
    video->gameObject()->AddComponent<ButtonInternetCheck>()->onStabilishConnection += [rr] {
        if (rr) rr->Show();
    };
    // The longest caption of the panel: in most languages it takes two lines.
    if (Transform* label = video->transform()->Find("Label"))
        label->gameObject()->GetComponent<engine::Text>()->wrap = true;
    // The video button and the unavailable text share the position (0, -266), so they are
    // alternatives. Registering one as ready and the other as not ready lets the view swap them
    // without shifting the buttons below.
    auto* ready = menu->lossLabel->AddComponent<RewardReadyView>();
    ready->readyObject.emplace_back(video->gameObject());
    ready->notReadyObject.emplace_back(unavailable->gameObject());
    ui::MakeButton(d, {.name = "RestartButton", .label = "[restart]", .icon = IconKind::Restart}, {0.5f, 1},
                   {0, -386}, [m] {
                       if (m) m->OnRestartButton_Click();
                   });
    ui::MakeButton(
        d, {.name = "MenuButton", .label = "[menu]", .icon = IconKind::Home, .kind = ui::ButtonKind::Neutral},
        {0.5f, 1}, {0, -492}, [m] {
            if (m) m->OnMenuButton_Click();
        });

    // The pause, win and loss panels get the same treatment: each is set to show the bottom banner
    // when it is enabled, then closed until the menu opens it. The HUD canvas in Build has the
    // same component with its default setting.
    for (auto* panel : {menu->PausePanel.Get(), menu->winLabel.Get(), menu->lossLabel.Get()}) {
        panel->AddComponent<BottomBannerManager>()->bottomBannerOnEnable = BottomBannerOnEnable::Show;
        panel->SetActive(false);
    }
    return menu;
}

void ApplyMenuSettings(NGameMenu* menu, int level) {
    // The campaign's next level; after the last one (or outside the campaign) the menu.
    const int nextLevel = Campaign::NextLevel(level);
    // A next level of 0 means there is none, so the scene to load becomes the menu instead of a
    // level name.
    const std::string next = nextLevel ? Campaign::LevelName(nextLevel) : "menu";
    float blockSeconds = 2;
    // Settings are optional as a whole and one by one. If nothing loads, or a key is missing or
    // not a number, the menu keeps its own time scales and the block lasts 2 seconds. The type
    // test matters because converting a JSON string or object to float would throw. For example, a
    // rewardBlockSeconds of 3 is used, while the text "3" is ignored.
    if (auto s = engine::Resources::LoadSettings(LevelScene::kMenuSettings)) {
        if (s->contains("winTimeScale") && (*s)["winTimeScale"].is_number())
            menu->winTimeScale = (*s)["winTimeScale"];
        if (s->contains("lossTimeScale") && (*s)["lossTimeScale"].is_number())
            menu->lossTimeScale = (*s)["lossTimeScale"];
        if (s->contains("rewardBlockSeconds") && (*s)["rewardBlockSeconds"].is_number())
            blockSeconds = (*s)["rewardBlockSeconds"];
    }
    menu->SetNextLevelName(next);
    // Called whether or not the settings were loaded, so the overlay exists in either case.
    scenes::EnsureBlockOverlay(blockSeconds);
}
}  // namespace

// Empty functions are dropped here because calling one in Build would throw
// std::bad_function_call. Builders run in the order they were added, and duplicates are not
// filtered: adding the same one twice runs it twice per build. A scene that is already built is
// not affected.
void LevelScene::AddSectionBuilder(SectionBuilder builder) {
    if (builder) Builders().push_back(std::move(builder));
}
size_t LevelScene::SectionBuilderCount() { return Builders().size(); }
// After this, Build still makes the shared pieces, but no section content until builders are added
// again.
void LevelScene::ClearSectionBuilders() { Builders().clear(); }

// Runs in dependency order: the camera and sections first, then the rockets, then the builder and
// controller that refer to them, then the canvases whose buttons refer to those two, and the
// registered builders once the context is complete.
void LevelScene::Build(engine::Scene& scene) {
    const int level = Campaign::LevelOf(scene.name());
    // Must come before anything reads the level's settings. Section builders do so through
    // LevelSettings::Load, for instance for the fuel values.
    LevelSettings::SetLevel(level);
    LevelContext ctx;
    ctx.scene = &scene;
    scenes::SetSpaceLook();
    // Assigned after SetSpaceLook so that these values win over whatever the shared look has set.
    engine::RenderSettings::skyBottomColor = {0.42f, 0.30f, 0.42f};
    engine::RenderSettings::ambientColor = {0.36f, 0.36f, 0.44f};
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = {0.30f, 0.24f, 0.36f};
    // The camera stands about 11 units from the rocket, closer than 18, so the rocket is clear of
    // fog. The ground reaches 80 units from the centre, and its far edge is about 91 from the
    // camera, beyond 75, so it is fully fogged and no hard border shows.
    engine::RenderSettings::fogStart = 18;
    engine::RenderSettings::fogEnd = 75;
    auto* camera = scenes::MakeMainCamera({0, 3.4f, 11}, {0, 2.9f, 0}, 44);
    ctx.mainCamera = camera->gameObject();
    auto* fit = ctx.mainCamera->AddComponent<scenes::AspectCameraFit>();
    // Keep this equal to the 44 passed to MakeMainCamera above, so wide screens keep the view the
    // camera was created with. Tall screens get 68 degrees, as a narrow image shows less to the
    // sides at the same vertical angle.
    fit->landscapeFov = 44;
    fit->portraitFov = 68;
    scenes::MakeSun({40, -35, 0});

    // The roots of the seven sections exist from the start, so a builder can fill a section long
    // before it is played. Just section 0 is active; the rest stay dormant until they are switched
    // on.
    for (int i = 0; i < 7; ++i) {
        ctx.sections[static_cast<size_t>(i)] = SceneObject::Create(kSectionNames[i]);
        ctx.sections[static_cast<size_t>(i)]->SetActive(i == 0);
    }
    Transform* pad = ctx.sections[0]->transform();
    BuildPad(pad);
    // The name is part of a contract: the launch pad builder finds this object by "RocketStand"
    // and moves it under the rocket that lifts off. Renamed, the models would stay behind on the
    // pad. Its height of 0.6 is the pad's top.
    auto* stand = SceneObject::Create("RocketStand", pad);
    stand->transform()->SetLocalPosition({0, 0.6f, 0});
    scenes::RocketSet rockets = scenes::BuildPadRockets(stand->transform());

    // Created before the choice screen, because the section rows bind their buttons and highlights
    // to this object.
    auto* builder = SceneObject::Create("RocketBuilder")->AddComponent<BuildRocketController>();
    builder->baseRocket = rockets.standard;
    ctx.rocketBuilder = builder;

    auto* controller = SceneObject::Create("GameController")->AddComponent<GameController>();
    ctx.controller = controller;
    controller->rocketBuilder = builder;
    controller->cameraScene1 = ctx.mainCamera;
    for (size_t i = 0; i < ctx.sections.size(); ++i) controller->gameScenes[i] = ctx.sections[i];
    // Index 0 is the assembled rocket and the special ones follow, matching the numbers the type
    // tiles pass to ChangeRocketType. Inserting a rocket anywhere but at the end would shift the
    // meaning of those numbers.
    controller->abstractRocket.emplace_back(rockets.standard);
    for (auto* special : rockets.specials) controller->abstractRocket.emplace_back(special);
    controller->InappMaterial = rockets.paints;

    // The numbers given to the canvases set their stacking: HUD 5, choice screen 8, menu 20. The
    // menu must stay highest so that its dialogs cover the other two.
    ctx.hud = ui::MakeCanvas("HudCanvas", 5);
    ctx.hud->AddComponent<BottomBannerManager>();  // no banner over the stages

    auto* choiceCanvas = ui::MakeCanvas("ChoiceCanvas", 8);
    ChoiceUi choice = MakeChoicePanel(choiceCanvas->transform(), controller, builder, rockets.paints);
    controller->ChooseRocketsPanel = choice.panel;
    controller->ChooseColorPanel = choice.colorPanel;
    controller->ChooseColorPanel2 = choice.colorPanel2;
    controller->startButton = choice.startButton;
    // These three assignments belong together, since the controller receives tile images and their
    // off and on sprites as lists with a common index.
    controller->RocketImage = choice.typeImages;
    controller->DisactiveButtonSprite = choice.typeOff;
    controller->ActiveButtonSprite = choice.typeOn;
    choice.panel->SetActive(false);  // the controller shows it when a fresh mission starts

    auto* menuCanvas = ui::MakeCanvas("MenuCanvas", 20);
    ctx.menu = MakeLevelMenu(menuCanvas->transform());
    // The shade behind the pause button lies under the stage HUD, so the timer and the hints in the
    // top row read at full strength.
    if (SceneObject* hat = ctx.menu->HatImage.Get()) {
        hat->transform()->SetParent(ctx.hud->transform(), false);
        // Done before the registered builders run, so HUD items they append later come after the
        // shade and are drawn over it. The menu's HatImage still refers to the same object, so the
        // menu can go on controlling it from the other canvas.
        hat->transform()->SetAsFirstSibling();
    }
    ApplyMenuSettings(ctx.menu, level);

    // Runs with the context fully filled in. Registration order counts: the launch pad builder,
    // for example, expects the mission HUD to have been built already. The context is passed by
    // reference, so a change made by one builder is seen by the next.
    for (auto& b : Builders()) b(ctx);
    engine::SceneObject::Create("DeviceControls")->AddComponent<DeviceControls>();
    scenes::EnsureAudioServices();
    scenes::MakeNotificationViews();
    scenes::EnsureBannerPlaceholder();
}

}  // namespace game
