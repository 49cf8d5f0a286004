#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/layer_check.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/table_layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

RM_ENGINE_LAYER_CHECK();

namespace engine {
namespace {

// A graphic placed by the last layout; raw pointers are valid only within the pass that made it.
struct DrawEntry {
    Graphic* graphic;
    const Canvas* canvas;
    UiRect rect;
    float rotation;
    float scale;
    float alpha;
    bool clipped;
    UiRect clip;
    bool mirrored;
};

// Geometry of a raycast target; kept across frames, so it holds no raw pointer.
struct HitEntry {
    UiAffine toScreen;
    UiRect localRect;
    bool clipped;
    UiRect clip;
    Ref<SceneObject> object;

    bool Hit(glm::vec2 p) const {
        return localRect.Contains(toScreen.Inverse(p)) && (!clipped || clip.Contains(p));
    }
};

struct SelectableEntry {
    Selectable* selectable;
    bool groupsAllow;
};

struct PointerState {
    int fingerId = 0;
    Ref<SceneObject> owner;  // the handler object that took the press
    glm::vec2 pressPosition{0};
    bool overUi = false;
    bool ended = false;
};

struct Context {
    const Canvas* canvas;
    float scaleFactor;
    float alpha;
    bool interactable;
    bool blocks;
    bool clipped;
    UiRect clip;
    bool mirrored;  // right to left and not kept left to right
};

struct State {
    bool registered = false;
    bool resetSubscribed = false;
    std::vector<Canvas*> order;
    std::vector<DrawEntry> draws;
    std::vector<HitEntry> hits;
    std::vector<SelectableEntry> selectables;
    std::vector<UiBehaviour*> scratch;
    std::vector<UiDrawItem> items;
    // Rectangles name their canvas only for the pass that placed them, so one no longer below
    // an active canvas does not keep naming it.
    uint32_t pass = 1;
    std::vector<PointerState> pointers;
    Ref<SceneObject> hoverOwner;
    LayoutDirection direction = LayoutDirection::LeftToRight;
};

State& S() {
    static State s;
    return s;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiRect BoundsOnScreen(const UiAffine& m, const UiRect& r) {
    if (m.identity) return {r.x + m.origin.x, r.y + m.origin.y, r.width, r.height};
    const glm::vec2 c[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()),
                            m.Apply({r.xMin(), r.yMax()})};
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The object's own scale and rotation about its pivot, projected onto the screen plane
// (a turn about x or y squeezes the rectangle, as a card flip should).
UiAffine LocalAffine(const Transform* tr, glm::vec2 pivotPoint, bool mirrored) {
    UiAffine m;
    glm::quat q = tr->localRotation();
    if (mirrored) q = glm::quat(q.w, q.x, -q.y, -q.z);  // the same turn seen in a mirror
    const glm::vec3 s = tr->localScale();
    if (q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1) return m;
    const glm::vec3 ax = q * glm::vec3(1, 0, 0), ay = q * glm::vec3(0, 1, 0);
    m.axisX = glm::vec2(ax.x, ax.y) * s.x;
    m.axisY = glm::vec2(ay.x, ay.y) * s.y;
    m.origin = pivotPoint - (m.axisX * pivotPoint.x + m.axisY * pivotPoint.y);
    m.identity = false;
    return m;
}

bool IsRootCanvas(const Canvas* c) {
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (AsUiKind(comp.get(), UiKind::Canvas) && comp->enabled()) return false;
    return true;
}

}  // namespace

// The layout walk; a friend of RectTransform and Selectable.
struct UiLayoutPass {
    static void Walk(SceneObject* obj, const UiRect& parentRect, const UiAffine& parentToScreen, Context ctx,
                     bool root);
};

void UiLayoutPass::Walk(SceneObject* obj, const UiRect& parentRect, const UiAffine& parentToScreen,
                        Context ctx, bool root) {
    if (!obj->activeInHierarchy() || obj->IsPendingDestroy()) return;
    State& st = S();
    const size_t base = st.scratch.size();
    RectTransform* rt = nullptr;
    for (const auto& c : obj->components()) {
        if (c->family() != ComponentFamily::Ui || c->IsPendingDestroy()) continue;
        auto* u = static_cast<UiBehaviour*>(c.get());
        if (u->uiKind() == UiKind::RectTransform)
            rt = static_cast<RectTransform*>(u);
        else
            st.scratch.push_back(u);
    }

    // Placement in the parent's frame (pixels).
    UiRect local = parentRect;
    glm::vec2 pivot{0.5f};
    if (rt && rt->keepLeftToRight) ctx.mirrored = false;
    if (root) {
        local = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    } else if (rt) {
        glm::vec2 anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, position = rt->anchoredPosition;
        pivot = rt->pivot;
        if (ctx.mirrored) {
            anchorMin.x = 1 - rt->anchorMax.x;
            anchorMax.x = 1 - rt->anchorMin.x;
            pivot.x = 1 - pivot.x;
            position.x = -position.x;
        }
        const glm::vec2 pMin = parentRect.min(), pSize = parentRect.size();
        const glm::vec2 aMin = pMin + pSize * anchorMin, aMax = pMin + pSize * anchorMax;
        const glm::vec2 size = (aMax - aMin) + rt->sizeDelta * ctx.scaleFactor;
        const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + position * ctx.scaleFactor;
        const glm::vec2 lo = pivotPos - size * pivot;
        local = {lo.x, lo.y, size.x, size.y};
    }
    const UiAffine toScreen = root ? UiAffine{}
                                   : parentToScreen.Then(LocalAffine(
                                         obj->transform(), local.min() + local.size() * pivot, ctx.mirrored));

    UiRect screen{local.x + toScreen.origin.x, local.y + toScreen.origin.y, local.width, local.height};
    float rotation = 0, scale = ctx.scaleFactor;
    if (!toScreen.identity) {
        const float sx = glm::length(toScreen.axisX), sy = glm::length(toScreen.axisY);
        const glm::vec2 c = toScreen.Apply(local.center());
        const glm::vec2 size{local.width * sx, local.height * sy};
        screen = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        rotation = glm::degrees(std::atan2(toScreen.axisX.y, toScreen.axisX.x));
        scale *= (sx + sy) * 0.5f;
    }
    if (rt) {
        rt->localRect_ = local;
        rt->toScreen_ = toScreen;
        rt->screenRect_ = screen;
        rt->screenRotation_ = rotation;
        rt->rectSize_ = local.size() / ctx.scaleFactor;
        rt->canvas_ = const_cast<Canvas*>(ctx.canvas);
        rt->placedPass_ = st.pass;
        rt->laidOut_ = true;
        rt->mirrored_ = ctx.mirrored;
    }

    // Groups and masks first: they apply to this object's own graphics too.
    for (size_t i = base; i < st.scratch.size(); ++i) {
        UiBehaviour* u = st.scratch[i];
        if (!u->enabled()) continue;
        if (u->uiKind() == UiKind::FadeGroup) {
            auto* g = static_cast<FadeGroup*>(u);
            if (g->ignoreParentGroups) ctx.alpha = 1, ctx.interactable = true, ctx.blocks = true;
            ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.interactable = ctx.interactable && g->interactable;
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        } else if (u->uiKind() == UiKind::RectMask) {
            const UiRect b = BoundsOnScreen(toScreen, local);
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, b) : b;
            ctx.clipped = true;
        }
    }
    const auto place = [&](Graphic* g) {
        st.draws.push_back(
            {g, ctx.canvas, screen, rotation, scale, ctx.alpha, ctx.clipped, ctx.clip, ctx.mirrored});
        if (g->raycastTarget && ctx.blocks) st.hits.push_back({toScreen, local, ctx.clipped, ctx.clip, obj});
    };
    for (size_t i = base; i < st.scratch.size(); ++i) {
        UiBehaviour* u = st.scratch[i];
        if (!u->enabled()) continue;
        switch (u->uiKind()) {
            case UiKind::Image: place(static_cast<Graphic*>(u)); break;
            case UiKind::Selectable: {
                auto* s = static_cast<Selectable*>(u);
                s->OnLayout();
                st.selectables.push_back({s, ctx.interactable});
                break;
            }
            case UiKind::TableLayout: {
                auto* t = static_cast<TableLayout*>(u);
                if (t->repositionNow) t->Reposition();
                break;
            }
            default: break;
        }
    }
    // Texts after the rest, so a label sits above its own object's image whatever the order of
    // the components.
    for (size_t i = base; i < st.scratch.size(); ++i) {
        UiBehaviour* u = st.scratch[i];
        if (u->enabled() && u->uiKind() == UiKind::Text) place(static_cast<Graphic*>(u));
    }
    st.scratch.resize(base);

    for (Transform* child : obj->transform()->children())
        Walk(child->gameObject(), local, toScreen, ctx, false);
}

namespace {

// The nearest object at or above `obj` with an enabled pointer handler.
SceneObject* FindOwner(SceneObject* obj) {
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && dynamic_cast<PointerHandler*>(c.get()))
                return t->gameObject();
    }
    return nullptr;
}

template <class Fn> void Dispatch(SceneObject* owner, Fn fn) {
    if (!owner) return;
    // Collected first: a handler may add or remove components.
    std::vector<PointerHandler*> list;
    for (const auto& c : owner->components())
        if (c->isActiveAndEnabled() && !c->IsPendingDestroy())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) list.push_back(h);
    for (PointerHandler* h : list) fn(h);
}

bool HitsAny(glm::vec2 p) {
    for (const HitEntry& h : S().hits)
        if (h.Hit(p)) return true;
    return false;
}

void RouteTouch(const Touch& t) {
    State& st = S();
    auto it = std::find_if(st.pointers.begin(), st.pointers.end(),
                           [&](const PointerState& p) { return p.fingerId == t.fingerId; });
    PointerEvent ev{t.fingerId, t.position, t.deltaPosition, t.position, nullptr};
    switch (t.phase) {
        case TouchPhase::Began: {
            if (it == st.pointers.end()) it = st.pointers.insert(st.pointers.end(), PointerState{});
            SceneObject* hit = UiSystem::Raycast(t.position);
            SceneObject* owner = FindOwner(hit);
            *it = PointerState{t.fingerId, owner, t.position, hit != nullptr, false};
            ev.hitObject = hit;
            Dispatch(owner, [&](PointerHandler* h) { h->OnPointerDown(ev); });
            break;
        }
        case TouchPhase::Moved: {
            if (it == st.pointers.end() || it->ended) break;
            ev.pressPosition = it->pressPosition;
            ev.hitObject = UiSystem::Raycast(t.position);
            if (t.deltaPosition != glm::vec2(0))
                Dispatch(it->owner.Get(), [&](PointerHandler* h) { h->OnDrag(ev); });
            break;
        }
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (it == st.pointers.end() || it->ended) break;
            it->ended = true;
            SceneObject* owner = it->owner.Get();
            ev.pressPosition = it->pressPosition;
            ev.hitObject = UiSystem::Raycast(t.position);
            const bool click = t.phase == TouchPhase::Ended && owner && FindOwner(ev.hitObject) == owner;
            Dispatch(owner, [&](PointerHandler* h) { h->OnPointerUp(ev); });
            if (click) Dispatch(owner, [&](PointerHandler* h) { h->OnPointerClick(ev); });
            break;
        }
    }
}

void RouteHover() {
    State& st = S();
    const glm::vec2 pos = Input::mousePosition();
    SceneObject* hit = UiSystem::Raycast(pos);
    SceneObject* owner = FindOwner(hit);
    SceneObject* old = st.hoverOwner.Get();
    if (owner == old) return;
    const PointerEvent ev{0, pos, {0, 0}, pos, hit};
    st.hoverOwner = owner;
    Dispatch(old, [&](PointerHandler* h) { h->OnPointerExit(ev); });
    Dispatch(owner, [&](PointerHandler* h) { h->OnPointerEnter(ev); });
}

void RoutePointers() {
    State& st = S();
    std::erase_if(st.pointers, [](const PointerState& p) { return p.ended; });
    // Copied: a handler may inject input.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) RouteTouch(t);
    // A press whose touch vanished without an end (input reset) is let go without a click.
    std::vector<PointerState> lost;
    std::erase_if(st.pointers, [&](const PointerState& p) {
        const bool gone = std::none_of(touches.begin(), touches.end(),
                                       [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (gone && !p.ended) lost.push_back(p);
        return gone;
    });
    for (const PointerState& p : lost) {
        const PointerEvent ev{p.fingerId, p.pressPosition, {0, 0}, p.pressPosition, nullptr};
        Dispatch(p.owner.Get(), [&](PointerHandler* h) { h->OnPointerUp(ev); });
    }
    RouteHover();
}

TextAnchor MirroredAnchor(TextAnchor a) {
    const int h = HorizontalIndex(a);
    return static_cast<TextAnchor>(VerticalIndex(a) * 3 + (2 - h));
}

// Fills start from the other side and sweep the other way; pointing pictures turn round.
void MirrorImage(const Image& im, UiDrawItem& it) {
    it.flipX = im.flipInRightToLeft;
    if (it.imageType != ImageType::Filled) return;
    if (it.fillMethod == FillMethod::Horizontal) it.fillOrigin = it.fillOrigin == 1 ? 0 : 1;
    if (it.fillMethod == FillMethod::Radial360) {
        if (it.fillOrigin == 1 || it.fillOrigin == 3) it.fillOrigin = 4 - it.fillOrigin;
        it.fillClockwise = !it.fillClockwise;
    }
}

}  // namespace

void UiSystem::EnsureRegistered() {
    State& st = S();
    if (!st.resetSubscribed) {
        st.resetSubscribed = true;
        Engine::resetting().Subscribe([] {
            S().registered = false;
            UiSystem::Reset();
        });
    }
    if (st.registered) return;
    st.registered = true;
    Engine::AddHook(FramePhase::Ui, [] { UiSystem::Update(); });
}

void UiSystem::Layout() {
    State& st = S();
    st.draws.clear();
    st.hits.clear();
    st.selectables.clear();
    st.order.clear();
    ++st.pass;
    for (Canvas* c : Canvas::Active())
        if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && IsRootCanvas(c)) st.order.push_back(c);
    // Insertion sort: stable, a handful of canvases, and no buffer to allocate as stable_sort does.
    for (size_t i = 1; i < st.order.size(); ++i) {
        Canvas* c = st.order[i];
        size_t j = i;
        for (; j > 0 && (st.order[j - 1]->sortingOrder != c->sortingOrder
                             ? c->sortingOrder < st.order[j - 1]->sortingOrder
                             : c->enableSerial_ < st.order[j - 1]->enableSerial_);
             --j)
            st.order[j] = st.order[j - 1];
        st.order[j] = c;
    }
    for (Canvas* c : st.order) {
        const Context ctx{
            c, c->scaleFactor(), 1, true, true, false, {}, st.direction == LayoutDirection::RightToLeft};
        UiLayoutPass::Walk(c->gameObject(), {}, {}, ctx, true);
    }
}

void UiSystem::Update() {
    Layout();
    RoutePointers();
    const float dt = Time::unscaledDeltaTime();
    for (const SelectableEntry& s : S().selectables) s.selectable->UpdateTransition(dt, s.groupsAllow);
}

const std::vector<UiDrawItem>& UiSystem::CollectDrawList() {
    Layout();
    State& st = S();
    st.items.clear();
    for (const DrawEntry& d : st.draws) {
        const Graphic* g = d.graphic;
        UiDrawItem it;
        it.object = g->gameObject();
        it.graphic = g;
        it.canvas = d.canvas;
        it.sortingOrder = d.canvas->sortingOrder;
        it.rect = d.rect;
        it.rotation = d.rotation;
        it.scale = d.scale;
        it.clipped = d.clipped;
        it.clip = d.clip;
        const glm::vec4 tint = g->tint();
        it.alpha = tint.a * d.alpha;
        it.color = g->color * tint;
        it.color.a *= d.alpha;
        if (g->uiKind() == UiKind::Image) {
            const auto* im = static_cast<const Image*>(g);
            if (it.color.a <= 0) continue;
            it.kind = UiDrawKind::Image;
            it.sprite = im->sprite;
            it.imageType = im->type;
            it.fillMethod = im->fillMethod;
            it.fillAmount = std::clamp(im->fillAmount, 0.0f, 1.0f);
            it.fillOrigin = im->fillOrigin;
            it.fillClockwise = im->fillClockwise;
            it.cornerRadius = std::clamp(im->cornerRadius * d.scale, 0.0f,
                                         0.5f * std::min(std::abs(d.rect.width), std::abs(d.rect.height)));
            it.preserveAspect = im->preserveAspect;
            if (d.mirrored) MirrorImage(*im, it);
        } else {
            const auto* tx = static_cast<const Text*>(g);
            it.textAlpha = g->color.a * it.alpha;
            if (it.textAlpha <= 0 || tx->text().empty()) continue;
            it.kind = UiDrawKind::Text;
            it.runs = tx->runs();
            it.fontSize = static_cast<float>(tx->fontSize) * d.scale;
            it.alignment = d.mirrored ? MirroredAnchor(tx->alignment) : tx->alignment;
            it.wrap = tx->wrap;
            it.lineSpacing = tx->lineSpacing;
            it.font = &tx->font;
        }
        st.items.push_back(std::move(it));
    }
    return st.items;
}

SceneObject* UiSystem::Raycast(glm::vec2 screenPos) {
    const auto& hits = S().hits;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!it->Hit(screenPos)) continue;
        if (SceneObject* obj = it->object.Get()) return obj;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi() {
    for (const Touch& t : Input::touches())
        if (IsPointerOverUi(t.fingerId)) return true;
    return false;
}

bool UiSystem::IsPointerOverUi(int fingerId) {
    const auto& touches = Input::touches();
    const auto t =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& x) { return x.fingerId == fingerId; });
    if (t == touches.end()) return false;
    for (const PointerState& p : S().pointers)
        if (p.fingerId == fingerId && p.overUi) return true;
    return HitsAny(t->position);
}

void UiSystem::SetLayoutDirection(LayoutDirection d) { S().direction = d; }

LayoutDirection UiSystem::layoutDirection() { return S().direction; }

void UiSystem::Reset() {
    State& st = S();
    st.direction = LayoutDirection::LeftToRight;
    st.pointers.clear();
    st.hoverOwner = nullptr;
    st.draws.clear();
    st.hits.clear();
    st.selectables.clear();
    st.items.clear();
    ++st.pass;
}

uint32_t UiSystem::LayoutPass() { return S().pass; }

}  // namespace engine
