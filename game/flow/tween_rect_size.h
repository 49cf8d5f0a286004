#pragma once
// Resizes its object's UI rectangle (sizeDelta). The factor is not clamped, so an overshooting
// curve overshoots the size too; with updateTable the table layout above re-places its cells.
//   TweenRectSize::Begin(card, 0.3f, {320, 200});
#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/tween_base.h"

namespace engine {
class RectTransform;
class TableLayout;
}  // namespace engine

namespace game {

class TweenRectSize : public engine::TweenBase {
public:
    glm::vec2 from{1, 1}, to{1, 1};
    bool updateTable = false;
    engine::Ref<engine::RectTransform> mTrans;
    engine::Ref<engine::TableLayout> mTable;

    static TweenRectSize* Begin(engine::SceneObject* obj, float duration, glm::vec2 size);

    glm::vec2 sizeDelta();
    void SetSizeDelta(glm::vec2 value);
    glm::vec2 value() { return sizeDelta(); }

    void SetStartToCurrentValue() override { from = sizeDelta(); }
    void SetEndToCurrentValue() override { to = sizeDelta(); }
    void SetCurrentValueToStart() override { SetSizeDelta(from); }
    void SetCurrentValueToEnd() override { SetSizeDelta(to); }

protected:
    void OnTweenUpdate(float factor, bool isFinished) override;

private:
    engine::RectTransform* Trans();
    bool tableSearched_ = false;
};

}  // namespace game
