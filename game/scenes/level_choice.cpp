/*
 * Builds the row of level tiles and keeps their look in step with the campaign's records.
 * MakeLevelChoice wires each tile's parts into a LevelTile, whose Refresh reads unlock state and
 * stars anew whenever the tile is enabled. EarnedStars does the same for the stars of the latest
 * win.
 */
#include "game/scenes/level_choice.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/campaign.h"
#include "game/flow/n_menu.h"
#include "game/scenes/ui_kit.h"

namespace game::ui {

namespace {
constexpr glm::vec2 kTileSize{100, 92};
// Centre to centre, so tiles 100 wide stand 16 apart.
constexpr float kTileStep = 116;
constexpr glm::vec4 kStarOff{0.30f, 0.34f, 0.52f, 1};
}  // namespace

void LevelTile::Refresh() {
    // A locked level shows its lock alone: number and stars are hidden and the button stops
    // reacting.
    const bool open = Campaign::IsUnlocked(level);
    const int earned = Campaign::Stars(level);
    if (auto* b = button.Get()) b->SetInteractable(open);
    if (auto* n = number.Get()) n->SetActive(open);
    if (auto* l = lock.Get()) l->SetActive(!open);
    for (int i = 0; i < 3; ++i)
        if (auto* star = stars[i].Get()) {
            star->gameObject()->SetActive(open);
            star->color = i < earned ? palette::kSelected : kStarOff;
        }
}

// The count is read only on enabling, so the win must be recorded before the stars are shown.
void EarnedStars::OnEnable() {
    for (int i = 0; i < 3; ++i)
        if (auto* star = stars[i].Get())
            star->color = i < Campaign::LastStars() ? palette::kSelected : kStarOff;
}

engine::SceneObject* MakeLevelChoice(engine::Transform* parent, NMenu* menu) {
    const float width = kTileStep * Campaign::kLevels;
    // Just below the parent panel's bottom edge.
    auto* row = MakeRect("LevelChoice", parent, {0.5f, 0}, {0, -60}, {width, kTileSize.y});
    engine::Ref<NMenu> m = menu;
    for (int level = 1; level <= Campaign::kLevels; ++level) {
        // Centres the row on x = 0 for whatever number of levels: with five, level 1 lands at (1 -
        // 3) * 116 = -232 and level 5 at +232.
        const float x = (level - (Campaign::kLevels + 1) * 0.5f) * kTileStep;
        auto* button = MakeButton(row->transform(),
                                  {.name = "Level" + std::to_string(level),
                                   .label = std::to_string(level),
                                   .kind = ButtonKind::Secondary,
                                   .size = kTileSize,
                                   .fontSize = 40,
                                   .radius = 22},
                                  {0.5f, 0.5f}, {x, 0}, [m, level] {
                                      if (m) m->OnLevelButton_Click(level);
                                  });
        engine::Transform* t = button->transform();
        auto* tile = button->gameObject()->AddComponent<LevelTile>();
        tile->level = level;
        tile->button = button;
        if (engine::Transform* label = t->Find("Label")) {
            // Lifts the label's lower edge by 22 to leave room for the stars at the tile's bottom.
            label->gameObject()->GetComponent<engine::RectTransform>()->SetOffsets({0, 22}, {0, 0});
            tile->number = label->gameObject();
        }
        tile->lock =
            MakeIcon("Lock", t, content::IconKind::Lock, {0.5f, 0.5f}, {0, 0}, 52, palette::kTextSoft)
                ->gameObject();
        for (int i = 0; i < 3; ++i)
            tile->stars[i] = MakeIcon("Star" + std::to_string(i), t, content::IconKind::Star, {0.5f, 0},
                                      {(i - 1) * 26.0f, 20}, 24, kStarOff);
        // The parts are assigned only after AddComponent, so the tile needs this call to show its
        // state once they are all in place.
        tile->Refresh();
    }
    return row->gameObject();
}

}  // namespace game::ui
