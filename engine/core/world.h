#pragma once
// The component registry and the lifecycle steps of the frame. Internal to the engine loop,
// scenes and objects; game code uses SceneObject, Component and Destroy instead.
//
// Order, written down once:
// - AddComponent on an active object runs OnCreate then OnEnable at once, unless a build is
//   open (scene build, template instantiation): then they run, in order, when it closes, so
//   every field the builder sets is in place first.
// - OnStart runs at the start of the next frame step 3 (objects created during step 3 are
//   started in the same step, until none are left).
// - Destroy marks the target; it stops updating at once, still answers queries, and is swept
//   (OnDisable, OnDestroy, freed) at the end of the frame. Refs then read empty.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class SceneObject;
struct Collision;

class World {
public:
    static void ForEachComponent(const std::function<void(Component*)>& fn);
    static size_t ComponentCount();
    // Every registered component that is a T (a concrete class or an interface), in creation
    // order. Kept current from the first look-up of T on, so a look-up costs what it returns.
    // Components whose OnDestroy has run stay listed until freed: check Live().
    template <class T> static const std::vector<Component*>& OfType() {
        static const size_t id =
            AddTypeIndex([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        return TypeList(id);
    }
    static bool Live(const Component* c);
    // Components on each per-frame list (runnable and with that hook), for tests and benchmarks.
    static size_t UpdateListSize();

    static void BeginBuild();
    static void EndBuild();
    static bool Building();

    // Frame steps.
    static void RunStarts();
    static void RunFixedUpdates();
    static void RunUpdates();
    static void RunLateUpdates();
    static void RunGui();
    static void ProcessDelayedDestroys();
    static void Sweep();
    static void BroadcastAppPause(bool paused);
    static void BroadcastAppQuit();
    // Contact and trigger callbacks (physics module): every created, enabled component of obj
    // in an active object that is not being destroyed; components added by a handler included.
    static void SendContact(SceneObject* obj, const Collision& c);
    static void SendTriggerEnter(SceneObject* obj, const Collision& c);

    // Internal.
    static size_t AddTypeIndex(bool (*matches)(const Component*));
    static const std::vector<Component*>& TypeList(size_t id);
    static void SyncHooks(Component* c);
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void RunCreate(Component* c);
    static void QueueCreate(Component* c);
    static void RequestStart(Component* c);
    static void MarkDestroy(Object* target, float delay);
    static void DestroyObjectNow(SceneObject* obj);
    static void DestroyComponentNow(Component* c);

private:
    template <class Call> static void RunHookList(uint8_t kind, Call call);
};

// Keeps creation steps back until the scope closes (nesting allowed).
struct BuildScope {
    BuildScope() { World::BeginBuild(); }
    ~BuildScope() { World::EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
