/*
 * Interpolates a rectangle's sizeDelta between two sizes and, on request, flags the table layout
 * above for re-placing. The rectangle is looked up on first need and the table once, on the first
 * update that wants it. Without a rectangle, reads give zero and writes are dropped.
 */
#include "game/flow/tween_rect_size.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/table_layout.h"

namespace game {

TweenRectSize* TweenRectSize::Begin(engine::SceneObject* obj, float duration, glm::vec2 size) {
    auto* t = engine::TweenBase::Begin<TweenRectSize>(obj, duration);
    t->from = t->sizeDelta();
    t->to = size;
    if (duration <= 0) {
        t->Sample(1, true);
        t->SetEnabled(false);
    }
    return t;
}

engine::RectTransform* TweenRectSize::Trans() {
    if (!mTrans) mTrans = GetComponent<engine::RectTransform>();
    return mTrans.Get();
}

glm::vec2 TweenRectSize::sizeDelta() {
    auto* rt = Trans();
    return rt ? rt->sizeDelta : glm::vec2(0);
}

void TweenRectSize::SetSizeDelta(glm::vec2 value) {
    if (auto* rt = Trans()) rt->sizeDelta = value;
}

void TweenRectSize::OnTweenUpdate(float factor, bool isFinished) {
    // From 100 to 200, a factor of 1.1 gives -10 + 220 = 210.
    SetSizeDelta(from * (1 - factor) + to * factor);
    if (!updateTable) return;
    if (!tableSearched_) {
        tableSearched_ = true;
        // The search starts at the parent, so a table on this object itself is not taken.
        engine::Transform* parent = transform()->parent();
        mTable = parent ? parent->gameObject()->GetComponentInParent<engine::TableLayout>() : nullptr;
    }
    if (!mTable) {
        // No table was found, so later updates skip this part.
        updateTable = false;
        return;
    }
    mTable->repositionNow = true;
}

}  // namespace game
