/*
 * Places the objects below each root canvas, sends touches and hover to pointer handlers, and
 * turns the placed graphics into an ordered list of draw items. The walk fills flat lists of
 * draws, hit areas and selectables, and records for every walked object what it read and which
 * ranges its subtree filled. Layout uses those records to keep the last result, to walk only
 * changed subtrees again, or to start afresh. Update lays out, routes input and then advances
 * selectable transitions, while CollectDrawList lays out once more before reading the draws. The
 * lists, pointers and settings live in the one State that S() returns.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A graphic placed by the last layout. Its raw pointers stay valid while the layout is kept:
// destroying anything it walked forces a new one.
struct DrawEntry {
    Graphic* graphic;
    const Canvas* canvas;
    // The upright rectangle in screen pixels; the rotation about its center is kept apart, in
    // degrees.
    UiRect rect;
    float rotation;
    float scale;
    float alpha;
    bool clipped;
    // Only meaningful while clipped is set.
    UiRect clip;
    bool mirrored;
    bool raycastTarget;  // as the layout saw it
};

// Bitwise rather than ==, so a NaN equals itself and does not force a new layout each frame.
// Padding bytes would be compared too, so use it on types without any.
template <class T> bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// What the last layout read from fields that are written directly (no setter tells it). The
// layout is kept only while every one of them is bit for bit the same.
struct NodeSeen {
    // Only the rotation and the x and y scale are noted, as these are what LocalAffine reads of a
    // transform.
    const Transform* transform;
    glm::quat rotation;
    glm::vec2 scale;

    static NodeSeen Of(const Transform* t) {
        const glm::vec3 s = t->localScale();
        return {t, t->localRotation(), {s.x, s.y}};
    }
    // Field by field in place: run for every walked object every frame.
    bool Same() const {
        const glm::vec3 s = transform->localScale();
        return SameBits(transform->localRotation(), rotation) && SameBits(s.x, scale.x) &&
               SameBits(s.y, scale.y);
    }
};

struct RectSeen {
    const RectTransform* rect;
    // In the order Of fills them: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta. Same
    // picks them by index, so both must change together.
    glm::vec2 fields[5];
    bool keepLeftToRight;

    static RectSeen Of(const RectTransform* r) {
        return {
            r, {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta}, r->keepLeftToRight};
    }
    bool Same() const {
        return SameBits(rect->anchoredPosition, fields[3]) && SameBits(rect->sizeDelta, fields[4]) &&
               SameBits(rect->anchorMin, fields[0]) && SameBits(rect->anchorMax, fields[1]) &&
               SameBits(rect->pivot, fields[2]) && rect->keepLeftToRight == keepLeftToRight;
    }
};

struct FadeSeen {
    const FadeGroup* group;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;

    static FadeSeen Of(const FadeGroup* g) {
        return {g, g->alpha, g->interactable, g->blocksRaycasts, g->ignoreParentGroups};
    }
    bool Same() const {
        return SameBits(group->alpha, alpha) && group->interactable == interactable &&
               group->blocksRaycasts == blocksRaycasts && group->ignoreParentGroups == ignoreParentGroups;
    }
};

struct CanvasSeen {
    Canvas* canvas;
    float scaleFactor;
    int sortingOrder;
    // What the scale factor follows besides the screen.
    CanvasScaleMode scaleMode;
    glm::vec2 referenceResolution;
    float matchWidthOrHeight, constantScaleFactor;

    // Decides whether the layout can be kept. The scale inputs are left out: if they change but
    // give the same factor, nothing the walk reads has changed.
    bool operator==(const CanvasSeen& o) const {
        return canvas == o.canvas && SameBits(scaleFactor, o.scaleFactor) && sortingOrder == o.sortingOrder;
    }
    // Decides only whether the old scale factor may be reused without computing it again.
    bool SameScaleInputs(const CanvasSeen& o) const {
        return canvas == o.canvas && scaleMode == o.scaleMode &&
               SameBits(referenceResolution, o.referenceResolution) &&
               SameBits(matchWidthOrHeight, o.matchWidthOrHeight) &&
               SameBits(constantScaleFactor, o.constantScaleFactor);
    }
};

// A rectangle's results, for the check of kept layouts.
struct RectResult {
    UiRect localRect, screenRect;
    glm::vec2 axisX, axisY, origin;
    bool identity;
    float screenRotation;
    glm::vec2 rectSize;
    const Canvas* canvas;
    bool mirrored;

    // Compared member by member, since the bools may leave padding that a compare of the whole
    // struct would include.
    bool operator==(const RectResult& o) const {
        return SameBits(localRect, o.localRect) && SameBits(screenRect, o.screenRect) &&
               SameBits(axisX, o.axisX) && SameBits(axisY, o.axisY) && SameBits(origin, o.origin) &&
               identity == o.identity && SameBits(screenRotation, o.screenRotation) &&
               SameBits(rectSize, o.rectSize) && canvas == o.canvas && mirrored == o.mirrored;
    }
};

// Geometry of a raycast target; kept across frames, so it holds no raw pointer.
struct HitEntry {
    UiAffine toScreen;
    UiRect localRect;
    bool clipped;
    UiRect clip;
    Ref<SceneObject> object;

    // The point is taken back into the rectangle's own frame, so a turned or scaled target is hit
    // on its real shape; the clip is already in screen pixels and takes the point as it is.
    bool Hit(glm::vec2 p) const {
        return localRect.Contains(toScreen.Inverse(p)) && (!clipped || clip.Contains(p));
    }
};

struct SelectableEntry {
    Selectable* selectable;
    // The combined interactable flag of the fade groups that apply to it; UpdateTransition
    // receives it.
    bool groupsAllow;
};

struct PointerState {
    int fingerId = 0;
    Ref<SceneObject> owner;  // the handler object that took the press
    glm::vec2 pressPosition{0};
    // Set at the press and not changed by later movement.
    bool overUi = false;
    // An ended press stays listed until the next RoutePointers, so IsPointerOverUi still knows it
    // during the frame of the release.
    bool ended = false;
};

// What an object inherits from above. Walk takes it by value, so a group or mask affects its own
// object and everything below, but not its siblings.
struct Context {
    const Canvas* canvas;
    float scaleFactor;
    // The product of the group alphas on the way down, each clamped to 0..1.
    float alpha;
    bool interactable;
    bool blocks;
    bool clipped;
    UiRect clip;
    bool mirrored;  // right to left and not kept left to right
};

// The lists a walk fills in order. A full walk appends; a walk of one subtree rewrites the
// range the subtree filled before, and must fill it exactly.
enum ListId : uint8_t { kRecords, kDraws, kHits, kSelectables, kFades, kTables, kLists };
// As a list's end it means the list may grow; any other end is the limit of a range being
// rewritten.
constexpr size_t kAppend = SIZE_MAX;

// One walked object: what its placement read and where its subtree's entries lie in each list,
// so a change of its own fields re-walks its subtree alone.
struct NodeRecord {
    SceneObject* obj;
    UiRect parentRect;
    UiAffine parentToScreen;
    // The context as it came from the parent, before this object's own groups and masks, so a new
    // walk can start from it without applying them twice.
    Context ctx;
    bool root;
    NodeSeen node;
    RectSeen rect;  // rect.rect is null without a RectTransform
    // Half-open ranges that include the entries of all descendants.
    uint32_t begin[kLists], end[kLists];
    uint32_t ownFadesEnd;  // its own fade groups are fades[begin[kFades], ownFadesEnd)

    bool Same() const { return node.Same() && (!rect.rect || rect.Same()); }
};

struct State {
    bool registered = false;
    bool resetSubscribed = false;
    // The sorted canvases of the last full layout and those collected now; Run swaps the two.
    std::vector<CanvasSeen> order, nextOrder;
    // The last layout is kept while nothing it read has changed: the watched objects' changes,
    // the screen, the canvases and the fields below.
    bool kept = false;
    // The count of watched changes when the last full layout began; another value means a walked
    // object may have changed.
    uint64_t changes = 0;
    int screenW = 0, screenH = 0;
    LayoutDirection keptDirection = LayoutDirection::LeftToRight;
    std::vector<NodeRecord> records;
    std::vector<FadeSeen> fades;
    std::vector<TableLayout*> tables;
    size_t at[kLists] = {}, end[kLists] = {};  // where the walk writes next, and its limit
    bool overflow = false;
    bool checkKept = false;
    uint64_t keptMismatches = 0;
    uint64_t walks = 0;
    std::vector<DrawEntry> draws;
    std::vector<HitEntry> hits;
    std::vector<SelectableEntry> selectables;
    // Used as a stack by the recursive walk: each call works above the size it found and restores
    // that size before visiting children.
    std::vector<UiBehaviour*> scratch;
    std::vector<UiDrawItem> items;
    // Rectangles name their canvas only for the pass that placed them, so one no longer below
    // an active canvas does not keep naming it.
    uint32_t pass = 1;
    std::vector<PointerState> pointers;
    std::vector<Touch> touches;
    std::vector<PointerState> lost;  // presses whose touch vanished, kept across frames
    Ref<SceneObject> hoverOwner;
    LayoutDirection direction = LayoutDirection::LeftToRight;
};

State& S() {
    static State s;
    // Room for a few fingers and a busy screen's canvases, so the first touch or the first
    // extra canvas does not grow a list in play.
    static const bool roomy = [] {
        s.pointers.reserve(8);
        s.touches.reserve(8);
        s.lost.reserve(8);
        s.order.reserve(32);
        s.nextOrder.reserve(32);
        return true;
    }();
    (void)roomy;
    return s;
}

// Appends in a full walk and overwrites in a subtree walk. For a range of 4 to 6, entries go to 4
// and 5; a third sets overflow instead of damaging the next subtree's entry. The position advances
// even then.
template <class T> void Put(State& st, ListId id, std::vector<T>& list, const T& item) {
    size_t& at = st.at[id];
    if (st.end[id] == kAppend)
        list.push_back(item);
    else if (at < st.end[id])
        list[at] = item;
    else
        st.overflow = true;
    ++at;
}

// Rectangles that do not meet give a zero size, not a negative one: x ranges 0..10 and 20..30 give
// x 20 and width 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the four transformed corners, so a mask on a turned object clips to that
// box and not to the turned shape.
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
    // Nothing to turn or scale: the default transform lets the walk take its shorter paths.
    if (q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1) return m;
    const glm::vec3 ax = q * glm::vec3(1, 0, 0), ay = q * glm::vec3(0, 1, 0);
    // Dropping z is the projection: a 60 degree turn about y leaves axisX at 0.5 and the rectangle
    // at half its width.
    m.axisX = glm::vec2(ax.x, ax.y) * s.x;
    m.axisY = glm::vec2(ay.x, ay.y) * s.y;
    // Chosen so the pivot maps onto itself. With scale 2 and pivot x 10 the origin is 10 - 20 =
    // -10, and 2 * 10 - 10 is 10 again.
    m.origin = pivotPoint - (m.axisX * pivotPoint.x + m.axisY * pivotPoint.y);
    m.identity = false;
    return m;
}

// Only enabled canvases above count. A canvas below another is walked as an ordinary object of
// that root, which keeps it from being laid out twice.
bool IsRootCanvas(const Canvas* c) {
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (AsUiKind(comp.get(), UiKind::Canvas) && comp->enabled()) return false;
    return true;
}

}  // namespace

// The layout walk; a friend of RectTransform, Selectable and Canvas.
struct UiLayoutPass {
    static void Run();
    static bool Rewalk(size_t record);
    static void CheckKept();
    static void Relayout(Selectable* s) { s->OnLayout(); }
    static RectResult ResultOf(const RectTransform* r) {
        return {r->localRect_,       r->screenRect_,        r->toScreen_.axisX, r->toScreen_.axisY,
                r->toScreen_.origin, r->toScreen_.identity, r->screenRotation_, r->rectSize_,
                r->canvas(),         r->mirrored_};
    }
    static void Walk(SceneObject* obj, const UiRect& parentRect, const UiAffine& parentToScreen, Context ctx,
                     bool root);
};

// Lays out every root canvas afresh and notes what the layout read.
void UiLayoutPass::Run() {
    State& st = S();
    st.records.clear();
    st.draws.clear();
    st.hits.clear();
    st.selectables.clear();
    st.fades.clear();
    st.tables.clear();
    std::fill(std::begin(st.at), std::end(st.at), 0);
    // Every list may grow in a full walk.
    std::fill(std::begin(st.end), std::end(st.end), kAppend);
    // Rectangles this walk does not reach keep an older pass number and so stop naming a canvas.
    ++st.pass;
    ++st.walks;
    // Takes the canvases that CollectCanvases found and Layout sorted, so both must have run
    // before.
    st.order.swap(st.nextOrder);
    st.changes = SceneObject::WatchedChanges();  // changes made by the walk itself count next time
    st.screenW = Screen::width();
    st.screenH = Screen::height();
    st.keptDirection = st.direction;
    for (const CanvasSeen& c : st.order) {
        // Each root starts opaque, interactive and unclipped; only the scale factor and the
        // direction come from outside.
        const Context ctx{c.canvas, c.scaleFactor, 1,  true,
                          true,     false,         {}, st.keptDirection == LayoutDirection::RightToLeft};
        Walk(c.canvas->gameObject(), {}, {}, ctx, true);
    }
    st.kept = true;
}

// Walks one recorded subtree again, in place; false when it no longer fills its old ranges.
bool UiLayoutPass::Rewalk(size_t record) {
    State& st = S();
    // A copy, because the walk overwrites this very record.
    const NodeRecord r = st.records[record];
    std::copy(std::begin(r.begin), std::end(r.begin), std::begin(st.at));
    std::copy(std::begin(r.end), std::end(r.end), std::begin(st.end));
    st.overflow = false;
    Walk(r.obj, r.parentRect, r.parentToScreen, r.ctx, r.root);
    // Filling less than the old range would leave stale entries behind, and filling more would
    // need room that belongs to the next subtree. Either way the caller has to lay out in full.
    return !st.overflow && std::equal(std::begin(st.at), std::end(st.at), std::begin(r.end));
}

// A kept layout must equal a fresh one: lays out afresh and counts any difference.
void UiLayoutPass::CheckKept() {
    State& st = S();
    // Copied because Run clears these lists and fills them again.
    const std::vector<DrawEntry> draws = st.draws;
    const std::vector<HitEntry> hits = st.hits;
    const std::vector<SelectableEntry> selectables = st.selectables;
    std::vector<std::pair<const RectTransform*, RectResult>> rects;
    for (const NodeRecord& r : st.records)
        if (r.rect.rect) rects.emplace_back(r.rect.rect, ResultOf(r.rect.rect));
    // Run swaps the two lists, so both must hold the current canvases for it to walk the same
    // ones.
    st.nextOrder = st.order;
    Run();
    // The checking walk is left out of the count, so LayoutWalks reads the same with the check on
    // or off.
    --st.walks;
    std::vector<std::pair<const RectTransform*, RectResult>> fresh;
    for (const NodeRecord& r : st.records)
        if (r.rect.rect) fresh.emplace_back(r.rect.rect, ResultOf(r.rect.rect));
    // Sizes are compared first, so the loops below can index both sides; each loop stops at the
    // first difference.
    bool same = draws.size() == st.draws.size() && hits.size() == st.hits.size() &&
                selectables.size() == st.selectables.size() && rects.size() == fresh.size();
    for (size_t i = 0; same && i < draws.size(); ++i) {
        const DrawEntry &a = draws[i], &b = st.draws[i];
        same = a.graphic == b.graphic && a.canvas == b.canvas && SameBits(a.rect, b.rect) &&
               SameBits(a.rotation, b.rotation) && SameBits(a.scale, b.scale) && SameBits(a.alpha, b.alpha) &&
               a.clipped == b.clipped && SameBits(a.clip, b.clip) && a.mirrored == b.mirrored &&
               a.raycastTarget == b.raycastTarget;
    }
    for (size_t i = 0; same && i < hits.size(); ++i) {
        const HitEntry &a = hits[i], &b = st.hits[i];
        same = SameBits(a.toScreen.axisX, b.toScreen.axisX) && SameBits(a.toScreen.axisY, b.toScreen.axisY) &&
               SameBits(a.toScreen.origin, b.toScreen.origin) && a.toScreen.identity == b.toScreen.identity &&
               SameBits(a.localRect, b.localRect) && a.clipped == b.clipped && SameBits(a.clip, b.clip) &&
               a.object.Get() == b.object.Get();
    }
    for (size_t i = 0; same && i < selectables.size(); ++i)
        same = selectables[i].selectable == st.selectables[i].selectable &&
               selectables[i].groupsAllow == st.selectables[i].groupsAllow;
    for (size_t i = 0; same && i < rects.size(); ++i)
        same = rects[i].first == fresh[i].first && rects[i].second == fresh[i].second;
    if (!same) ++st.keptMismatches;
}

void UiLayoutPass::Walk(SceneObject* obj, const UiRect& parentRect, const UiAffine& parentToScreen,
                        Context ctx, bool root) {
    // Done before the early return: an inactive object is watched too, since the layout depends on
    // its having been skipped.
    obj->Watch();
    if (!obj->activeInHierarchy() || obj->IsPendingDestroy()) return;
    State& st = S();
    uint32_t begin[kLists];
    // The positions before anything is written become the start of this subtree's ranges.
    for (size_t k = 0; k < kLists; ++k) begin[k] = static_cast<uint32_t>(st.at[k]);
    // An index and not a pointer, because records may move in memory as the children append
    // theirs.
    const uint32_t self = begin[kRecords];
    const size_t base = st.scratch.size();
    RectTransform* rt = nullptr;
    for (const auto& c : obj->components()) {
        // Disabled components still get through here; the loops below skip them one by one.
        if (c->family() != ComponentFamily::Ui || c->IsPendingDestroy()) continue;
        auto* u = static_cast<UiBehaviour*>(c.get());
        if (u->uiKind() == UiKind::RectTransform)
            rt = static_cast<RectTransform*>(u);
        else
            st.scratch.push_back(u);
    }
    // Written before the children, so a parent's record precedes those of its subtree. The ranges
    // are unknown yet and are filled in at the end.
    Put(st, kRecords, st.records,
        NodeRecord{obj,
                   parentRect,
                   parentToScreen,
                   ctx,
                   root,
                   NodeSeen::Of(obj->transform()),
                   rt ? RectSeen::Of(rt) : RectSeen{},
                   {},
                   {},
                   0});

    // Placement in the parent's frame (pixels).
    UiRect local = parentRect;
    // Without a RectTransform an object takes its parent's whole rectangle and turns about the
    // center.
    glm::vec2 pivot{0.5f};
    // Changes the context, so the objects below are not mirrored either.
    if (rt && rt->keepLeftToRight) ctx.mirrored = false;
    // A root canvas covers the screen, whatever the anchors of its own RectTransform say.
    if (root) {
        local = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    } else if (rt) {
        glm::vec2 anchorMin = rt->anchorMin, anchorMax = rt->anchorMax, position = rt->anchoredPosition;
        pivot = rt->pivot;
        if (ctx.mirrored) {
            // Minimum and maximum swap as they flip: anchors 0 to 0.25 become 0.75 to 1, which
            // keeps the minimum on the left.
            anchorMin.x = 1 - rt->anchorMax.x;
            anchorMax.x = 1 - rt->anchorMin.x;
            pivot.x = 1 - pivot.x;
            position.x = -position.x;
        }
        const glm::vec2 pMin = parentRect.min(), pSize = parentRect.size();
        const glm::vec2 aMin = pMin + pSize * anchorMin, aMax = pMin + pSize * anchorMax;
        // Anchors are fractions of the parent, while sizeDelta and position are canvas units
        // scaled to pixels. In a parent 200 wide at x 0, anchors 0.25 to 0.75 span 50..150; a
        // sizeDelta of 20 at scale 2 makes the width 140, and with a centered pivot and no offset
        // the rectangle runs from 30 to 170.
        const glm::vec2 size = (aMax - aMin) + rt->sizeDelta * ctx.scaleFactor;
        const glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + position * ctx.scaleFactor;
        const glm::vec2 lo = pivotPos - size * pivot;
        local = {lo.x, lo.y, size.x, size.y};
    }
    // Passed on to the children, so they inherit the turns and scales of everything above them.
    const UiAffine toScreen = root ? UiAffine{}
                                   : parentToScreen.Then(LocalAffine(
                                         obj->transform(), local.min() + local.size() * pivot, ctx.mirrored));

    UiRect screen{local.x + toScreen.origin.x, local.y + toScreen.origin.y, local.width, local.height};
    float rotation = 0, scale = ctx.scaleFactor;
    if (!toScreen.identity) {
        // The axis lengths are the scales without the rotation: an axisX of (0, 2) gives sx 2 and,
        // below, a rotation of 90 degrees.
        const float sx = glm::length(toScreen.axisX), sy = glm::length(toScreen.axisY);
        const glm::vec2 c = toScreen.Apply(local.center());
        const glm::vec2 size{local.width * sx, local.height * sy};
        screen = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        rotation = glm::degrees(std::atan2(toScreen.axisX.y, toScreen.axisX.x));
        // Text size and corner radius have a single scale, so unequal axes are averaged: 2 and 1
        // give 1.5.
        scale *= (sx + sy) * 0.5f;
    }
    if (rt) {
        rt->localRect_ = local;
        rt->toScreen_ = toScreen;
        rt->screenRect_ = screen;
        rt->screenRotation_ = rotation;
        // Back in canvas units: 300 pixels at a scale factor of 1.5 are 200.
        rt->rectSize_ = local.size() / ctx.scaleFactor;
        rt->canvas_ = const_cast<Canvas*>(ctx.canvas);
        // A subtree walk does not raise the pass number, so rectangles outside that subtree remain
        // valid.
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
            // Noted before any child is walked, so the object's own groups come first in its fades
            // range, ending at ownFadesEnd.
            Put(st, kFades, st.fades, FadeSeen::Of(g));
            // Drops what the groups above set, but not the clip: masks above still apply.
            if (g->ignoreParentGroups) ctx.alpha = 1, ctx.interactable = true, ctx.blocks = true;
            // Groups multiply: 0.5 inside 0.5 gives 0.25.
            ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            ctx.interactable = ctx.interactable && g->interactable;
            ctx.blocks = ctx.blocks && g->blocksRaycasts;
        } else if (u->uiKind() == UiKind::RectMask) {
            const UiRect b = BoundsOnScreen(toScreen, local);
            // Nested masks can only narrow the clip.
            ctx.clip = ctx.clipped ? Intersect(ctx.clip, b) : b;
            ctx.clipped = true;
        }
    }
    const auto ownFadesEnd = static_cast<uint32_t>(st.at[kFades]);
    const auto place = [&](Graphic* g) {
        Put(st, kDraws, st.draws,
            {g, ctx.canvas, screen, rotation, scale, ctx.alpha, ctx.clipped, ctx.clip, ctx.mirrored,
             g->raycastTarget});
        // Hits are added in the order of the draws, which lets Raycast find the topmost by
        // searching backwards. A group that does not block raycasts leaves its graphics drawn but
        // adds no hit area.
        if (g->raycastTarget && ctx.blocks)
            Put(st, kHits, st.hits, {toScreen, local, ctx.clipped, ctx.clip, Ref<SceneObject>(obj)});
    };
    for (size_t i = base; i < st.scratch.size(); ++i) {
        UiBehaviour* u = st.scratch[i];
        if (!u->enabled()) continue;
        switch (u->uiKind()) {
            case UiKind::Image: place(static_cast<Graphic*>(u)); break;
            case UiKind::Selectable: {
                auto* s = static_cast<Selectable*>(u);
                // Called before the children are walked, so changes it makes to them are part of
                // this layout.
                s->OnLayout();
                Put(st, kSelectables, st.selectables, {s, ctx.interactable});
                break;
            }
            case UiKind::TableLayout: {
                auto* t = static_cast<TableLayout*>(u);
                // The table moves its children before they are walked, so they are placed at their
                // new positions at once.
                if (t->repositionNow) t->Reposition();
                // Listed even when nothing was pending, so Refresh can notice a later request.
                Put(st, kTables, st.tables, t);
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

    // Children come after the object's own graphics and in sibling order, so they are drawn over
    // it and over earlier siblings.
    for (Transform* child : obj->transform()->children())
        Walk(child->gameObject(), local, toScreen, ctx, false);
    // After an overflow self may be the index of another subtree's record, so nothing is written;
    // Rewalk reports the failure and a full layout follows.
    if (self < st.records.size() && !st.overflow) {
        NodeRecord& r = st.records[self];
        std::copy(std::begin(begin), std::end(begin), std::begin(r.begin));
        // The children have been walked by now, so the ends cover the whole subtree.
        for (size_t k = 0; k < kLists; ++k) r.end[k] = static_cast<uint32_t>(st.at[k]);
        r.ownFadesEnd = ownFadesEnd;
    }
}

namespace {

// The nearest object at or above `obj` with an enabled pointer handler.
SceneObject* FindOwner(SceneObject* obj) {
    // A null object gives a null owner, so callers can pass a missed raycast straight in.
    for (Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components())
            if (c->isActiveAndEnabled() && !c->IsPendingDestroy() && dynamic_cast<PointerHandler*>(c.get()))
                return t->gameObject();
    }
    return nullptr;
}

template <class Fn> void Dispatch(SceneObject* owner, Fn fn) {
    if (!owner) return;
    // Collected first: a handler may add or remove components. An object rarely has more than a
    // few handlers, so they fit on the stack (a handler may dispatch again, so no shared buffer).
    constexpr size_t kInline = 8;
    PointerHandler* few[kInline];
    std::vector<PointerHandler*> more;
    size_t n = 0;
    for (const auto& c : owner->components())
        if (c->isActiveAndEnabled() && !c->IsPendingDestroy())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get())) {
                // The first eight handlers go on the stack; the ninth has index 8 and is read back
                // as more[0].
                if (n < kInline)
                    few[n] = h;
                else
                    more.push_back(h);
                ++n;
            }
    for (size_t i = 0; i < n; ++i) fn(i < kInline ? few[i] : more[i - kInline]);
}

// Tests only the geometry of the last layout, without asking whether the hit object still exists
// as Raycast does.
bool HitsAny(glm::vec2 p) {
    for (const HitEntry& h : S().hits)
        if (h.Hit(p)) return true;
    return false;
}

void RouteTouch(const Touch& t) {
    State& st = S();
    // A finger has at most one entry; a second Began with the same id overwrites it.
    auto it = std::find_if(st.pointers.begin(), st.pointers.end(),
                           [&](const PointerState& p) { return p.fingerId == t.fingerId; });
    PointerEvent ev{t.fingerId, t.position, t.deltaPosition, t.position, nullptr};
    switch (t.phase) {
        case TouchPhase::Began: {
            if (it == st.pointers.end()) it = st.pointers.insert(st.pointers.end(), PointerState{});
            SceneObject* hit = UiSystem::Raycast(t.position);
            // The hit and its owner can differ: a plain image with no handler at or above it has
            // no owner, yet the press still counts as over the UI.
            SceneObject* owner = FindOwner(hit);
            *it = PointerState{t.fingerId, owner, t.position, hit != nullptr, false};
            ev.hitObject = hit;
            Dispatch(owner, [&](PointerHandler* h) { h->OnPointerDown(ev); });
            break;
        }
        case TouchPhase::Moved: {
            // Moves of a finger whose press is unknown or already over are ignored.
            if (it == st.pointers.end() || it->ended) break;
            ev.pressPosition = it->pressPosition;
            ev.hitObject = UiSystem::Raycast(t.position);
            // Drags go to the object that took the press, even after the finger has left it.
            if (t.deltaPosition != glm::vec2(0))
                Dispatch(it->owner.Get(), [&](PointerHandler* h) { h->OnDrag(ev); });
            break;
        }
        case TouchPhase::Stationary: break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (it == st.pointers.end() || it->ended) break;
            // Marked before the handlers run, so they already see the press as finished and a
            // second end does nothing.
            it->ended = true;
            SceneObject* owner = it->owner.Get();
            ev.pressPosition = it->pressPosition;
            ev.hitObject = UiSystem::Raycast(t.position);
            // Decided before OnPointerUp, whose handlers may change the objects. Owners are
            // compared rather than hit objects, so pressing a button's label and releasing on its
            // image is still a click. A canceled touch does not click.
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
    // Moving between graphics of the same owner raises neither exit nor enter.
    if (owner == old) return;
    const PointerEvent ev{0, pos, {0, 0}, pos, hit};
    // Stored before the handlers run, and the old owner hears its exit before the new one hears
    // its enter.
    st.hoverOwner = owner;
    Dispatch(old, [&](PointerHandler* h) { h->OnPointerExit(ev); });
    Dispatch(owner, [&](PointerHandler* h) { h->OnPointerEnter(ev); });
}

void RoutePointers() {
    State& st = S();
    // Presses that ended in the previous call were kept until now for IsPointerOverUi.
    std::erase_if(st.pointers, [](const PointerState& p) { return p.ended; });
    // Copied (into a buffer kept across frames): a handler may inject input.
    st.touches.assign(Input::touches().begin(), Input::touches().end());
    const std::vector<Touch>& touches = st.touches;
    for (const Touch& t : touches) RouteTouch(t);
    // A press whose touch vanished without an end (input reset) is let go without a click.
    std::vector<PointerState>& lost = st.lost;
    // Lost presses are only gathered here; their handlers run after the list is settled, since
    // they might reach it again.
    std::erase_if(st.pointers, [&](const PointerState& p) {
        const bool gone = std::none_of(touches.begin(), touches.end(),
                                       [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (gone && !p.ended) lost.push_back(p);
        return gone;
    });
    for (const PointerState& p : lost) {
        // There is no last touch to read, so the press position stands in for the release
        // position.
        const PointerEvent ev{p.fingerId, p.pressPosition, {0, 0}, p.pressPosition, nullptr};
        Dispatch(p.owner.Get(), [&](PointerHandler* h) { h->OnPointerUp(ev); });
    }
    lost.clear();
    RouteHover();
}

TextAnchor MirroredAnchor(TextAnchor a) {
    const int h = HorizontalIndex(a);
    // Needs anchors numbered row by row with three to a row. In the second row, left is 1 * 3 + 0
    // = 3 and becomes 3 + 2 = 5; the middle column stays.
    return static_cast<TextAnchor>(VerticalIndex(a) * 3 + (2 - h));
}

// Fills start from the other side and sweep the other way; pointing pictures turn round.
void MirrorImage(const Image& im, UiDrawItem& it) {
    it.flipX = im.flipInRightToLeft;
    if (it.imageType != ImageType::Filled) return;
    if (it.fillMethod == FillMethod::Horizontal) it.fillOrigin = it.fillOrigin == 1 ? 0 : 1;
    if (it.fillMethod == FillMethod::Radial360) {
        // Origins 1 and 3 change places, as 4 - 1 is 3; 0 and 2 lie on the mirror axis and stay.
        if (it.fillOrigin == 1 || it.fillOrigin == 3) it.fillOrigin = 4 - it.fillOrigin;
        it.fillClockwise = !it.fillClockwise;
    }
}

}  // namespace

void UiSystem::EnsureRegistered() {
    State& st = S();
    // Two flags, because the reset subscription is made once while the frame hook has to be added
    // again after every engine reset.
    if (!st.resetSubscribed) {
        st.resetSubscribed = true;
        Engine::resetting().Subscribe([] {
            // Lets the next EnsureRegistered add the hook again.
            S().registered = false;
            UiSystem::Reset();
        });
    }
    if (st.registered) return;
    st.registered = true;
    Engine::AddHook(FramePhase::Ui, [] { UiSystem::Update(); });
}

namespace {

// The root canvases, with what their layout depends on, into st.nextOrder. A scale factor
// whose inputs and screen are unchanged is taken from the last layout.
void CollectCanvases(State& st) {
    // Compares with the screen of the last full layout, as the old scale factors belong to that
    // size.
    const bool sameScreen = st.screenW == Screen::width() && st.screenH == Screen::height();
    st.nextOrder.clear();
    for (Canvas* c : Canvas::Active()) {
        if (!c->isActiveAndEnabled() || c->IsPendingDestroy() || !IsRootCanvas(c)) continue;
        CanvasSeen seen{c,
                        0,
                        c->sortingOrder,
                        c->scaleMode,
                        c->referenceResolution,
                        c->matchWidthOrHeight,
                        c->constantScaleFactor};
        const auto was = std::find_if(st.order.begin(), st.order.end(),
                                      [&](const CanvasSeen& o) { return o.SameScaleInputs(seen); });
        // Calls scaleFactor() only for a new canvas, changed inputs or a resized screen.
        seen.scaleFactor = sameScreen && was != st.order.end() ? was->scaleFactor : c->scaleFactor();
        st.nextOrder.push_back(seen);
    }
}

// Whether the last layout still holds, once the subtrees whose fields changed are walked again.
// Selectables get their per-layout call either way.
bool Refresh(State& st) {
    // Any of these can affect the whole layout, so there is no point in looking at single objects.
    // The canvas lists must already be sorted, as they are compared in order.
    if (!st.kept || st.changes != SceneObject::WatchedChanges() || st.screenW != Screen::width() ||
        st.screenH != Screen::height() || st.keptDirection != st.direction || st.nextOrder != st.order)
        return false;
    for (const SelectableEntry& e : st.selectables) UiLayoutPass::Relayout(e.selectable);
    // Asked again because the calls above may have changed watched objects.
    if (st.changes != SceneObject::WatchedChanges()) return false;
    for (const TableLayout* t : st.tables)
        if (t->repositionNow) return false;
    // Switching a raycast target on or off changes how many hits there are, which the fixed ranges
    // of a subtree walk cannot take in.
    for (const DrawEntry& d : st.draws)
        if (d.graphic->raycastTarget != d.raycastTarget) return false;
    // In walk order, so what a walk writes below itself is seen in the same pass, as in a full one.
    for (size_t i = 0; i < st.records.size();) {
        const NodeRecord& r = st.records[i];
        bool same = r.Same();
        for (uint32_t g = r.begin[kFades]; same && g < r.ownFadesEnd; ++g) same = st.fades[g].Same();
        if (same) {
            // An unchanged object leads on to the next record, its first child if it has one, so
            // changes further down are still found.
            ++i;
            continue;
        }
        // Everything up to the end of the subtree has just been walked again, so the scan goes on
        // behind it: a change at record 3 whose subtree ends at 9 continues at 9.
        const size_t next = st.records[i].end[kRecords];
        if (!UiLayoutPass::Rewalk(i)) return false;
        ++st.walks;
        i = next;
    }
    return true;
}

}  // namespace

void UiSystem::Layout() {
    State& st = S();
    CollectCanvases(st);
    // Insertion sort: stable, a handful of canvases, and no buffer to allocate as stable_sort does.
    for (size_t i = 1; i < st.nextOrder.size(); ++i) {
        const CanvasSeen c = st.nextOrder[i];
        size_t j = i;
        // Lower sorting orders are walked first and so drawn underneath; equal ones follow the
        // order in which the canvases were enabled, which keeps the result the same every frame.
        for (; j > 0 && (st.nextOrder[j - 1].sortingOrder != c.sortingOrder
                             ? c.sortingOrder < st.nextOrder[j - 1].sortingOrder
                             : c.canvas->enableSerial_ < st.nextOrder[j - 1].canvas->enableSerial_);
             --j)
            st.nextOrder[j] = st.nextOrder[j - 1];
        st.nextOrder[j] = c;
    }
    // Run is the fallback for every case Refresh refuses, including one where it had already
    // walked some subtrees again.
    if (Refresh(st)) {
        if (st.checkKept) UiLayoutPass::CheckKept();
        return;
    }
    UiLayoutPass::Run();
}

void UiSystem::Update() {
    // The order matters: pointers are tested against fresh rectangles, and transitions run last,
    // so they see presses and hovers from this frame.
    Layout();
    RoutePointers();
    const float dt = Time::unscaledDeltaTime();
    for (const SelectableEntry& s : S().selectables) s.selectable->UpdateTransition(dt, s.groupsAllow);
}

const std::vector<UiDrawItem>& UiSystem::CollectDrawList() {
    // Changes made since Update, for instance by a pointer handler, are laid out before drawing.
    // The returned list is reused and holds until the next call.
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
        // The alpha without the graphic's own color: a tint of 0.5 under groups of 0.5 gives 0.25.
        // The color below includes it as well.
        it.alpha = tint.a * d.alpha;
        it.color = g->color * tint;
        it.color.a *= d.alpha;
        if (g->uiKind() == UiKind::Image) {
            const auto* im = static_cast<const Image*>(g);
            // The second color applies only to simple images without a sprite.
            if (im->bottomColor && !im->sprite && im->type == ImageType::Simple) {
                it.bottomColor = *im->bottomColor * tint;
                it.bottomColor->a *= d.alpha;
            }
            // Skips only the drawing: a fully transparent image keeps its hit area and can still
            // catch touches.
            if (it.color.a <= 0 && (!it.bottomColor || it.bottomColor->a <= 0)) continue;
            it.kind = UiDrawKind::Image;
            it.sprite = im->sprite;
            it.imageType = im->type;
            it.fillMethod = im->fillMethod;
            it.fillAmount = std::clamp(im->fillAmount, 0.0f, 1.0f);
            it.fillOrigin = im->fillOrigin;
            it.fillClockwise = im->fillClockwise;
            // At most half the shorter side, so a 40 by 100 rectangle allows a radius of 20. The
            // sizes are taken as absolute values because a negative sizeDelta can turn them
            // negative.
            it.cornerRadius = std::clamp(im->cornerRadius * d.scale, 0.0f,
                                         0.5f * std::min(std::abs(d.rect.width), std::abs(d.rect.height)));
            it.preserveAspect = im->preserveAspect;
            if (d.mirrored) MirrorImage(*im, it);
        } else {
            // The walk places only images and texts, so what is not an image here is a Text.
            const auto* tx = static_cast<const Text*>(g);
            it.textAlpha = g->color.a * it.alpha;
            if (it.textAlpha <= 0 || tx->text().empty()) continue;
            it.kind = UiDrawKind::Text;
            it.runs = tx->runs();
            it.fontSize = static_cast<float>(tx->fontSize) * d.scale;
            it.alignment = d.mirrored ? MirroredAnchor(tx->alignment) : tx->alignment;
            it.wrap = tx->wrap;
            it.lineSpacing = tx->lineSpacing;
            // Points into the component, so an item must not be used after its Text is gone.
            it.font = &tx->font;
        }
        st.items.push_back(std::move(it));
    }
    return st.items;
}

SceneObject* UiSystem::Raycast(glm::vec2 screenPos) {
    const auto& hits = S().hits;
    // The last entry was drawn last and is on top, so the search runs backwards.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!it->Hit(screenPos)) continue;
        // An object destroyed since the layout is passed over, and the search goes on to what lay
        // below it.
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
    // A finger that is not in the current touches is over nothing.
    if (t == touches.end()) return false;
    // A press that began on the UI still counts after sliding off it; otherwise the current
    // position decides.
    for (const PointerState& p : S().pointers)
        if (p.fingerId == fingerId && p.overUi) return true;
    return HitsAny(t->position);
}

// Takes effect at the next Layout, where the difference from keptDirection forces a full walk.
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
    // Makes the next Layout run in full, which also clears the records, fades and tables left
    // here.
    st.kept = false;
    // Rectangles placed so far stop naming their canvas at once, without waiting for a new layout.
    ++st.pass;
}

uint32_t UiSystem::LayoutPass() { return S().pass; }
// Counts full walks and walks of single subtrees alike, so a frame in which nothing changed adds
// none.
uint64_t UiSystem::LayoutWalks() { return S().walks; }
// While on, every kept layout is followed by a full one for comparison, so keeping it saves no
// work.
void UiSystem::SetCheckKeptLayouts(bool on) { S().checkKept = on; }
uint64_t UiSystem::KeptLayoutMismatches() { return S().keptMismatches; }

}  // namespace engine
