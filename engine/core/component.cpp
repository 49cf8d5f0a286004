/*
 * Keeps a component's enabled state, paired hooks, routines and timed calls consistent with its
 * owner and World. State changes go through UpdateRunnable, which folds the flags into runnable_
 * and then has World sync its hook lists. Once hooksDone_ is set, no new routine or timed call is
 * accepted.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Component::~Component() {
    if (owner_) owner_->Touch();
    // Cheap when nothing is left (the counts say so), and catches work scheduled by OnDestroy.
    Routines::StopAll(this);
    Invokes::CancelAll(this);
    World::Unregister(this);
}

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::UpdateRunnable() {
    runnable_ = created_ && started_ && enabled_ && !pendingDestroy_ && owner_->activeInHierarchy();
    World::SyncHooks(this);
}

// Reached from the default per-frame hooks; wants is this component's own flag for that hook.
void Component::NoHook(bool& wants) {
    wants = false;
    World::SyncHooks(this);
}

// The flag is set before the hook runs, so a nested call from inside OnEnable does not deliver it
// twice.
void Component::SendEnable() {
    if (enableSent_) return;
    enableSent_ = true;
    OnEnable();
}

void Component::SendDisable() {
    if (!enableSent_) return;
    enableSent_ = false;
    OnDisable();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->Touch();
    // Updates runnable_ before the hooks, so OnDisable already sees it false.
    UpdateRunnable();
    if (!created_ || hooksDone_ || !owner_->activeInHierarchy()) return;
    if (on) {
        if (!pendingDestroy_) SendEnable();
        World::RequestStart(this);
    } else {
        SendDisable();
    }
    // Repeated because the hooks above may have changed the flags.
    UpdateRunnable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Refusal yields an empty handle, which StopRoutine accepts.
    if (hooksDone_ || pendingDestroy_ || !owner_->activeInHierarchy()) return RoutineHandle();
    return RoutineHandle(Routines::Start(this, std::move(routine)));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.id()) Routines::Stop(handle.id());
    handle.Clear();
}

void Component::StopAllRoutines() { Routines::StopAll(this); }

// A component that has had OnDestroy schedules nothing more: it is about to be freed.
void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    if (!hooksDone_) Invokes::Add(this, name, delay, -1, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    // A rate of zero or less becomes -1, the value Invoke passes for a single call.
    if (!hooksDone_) Invokes::Add(this, name, delay, rate > 0 ? rate : -1, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) { Invokes::Cancel(this, name); }
void Component::CancelInvoke() { Invokes::CancelAll(this); }
bool Component::IsInvoking(std::string_view name) const { return Invokes::IsInvoking(this, &name); }
bool Component::IsInvoking() const { return Invokes::IsInvoking(this, nullptr); }

}  // namespace engine
