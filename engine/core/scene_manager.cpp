#include "engine/core/scene_manager.h"

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
std::vector<SceneDesc> buildList;
std::unique_ptr<Scene> active;
std::unique_ptr<Scene> persistent;
int pendingIndex = -1;

struct AsyncLoad {
    int index;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<std::atomic<bool>> prepared;
    std::thread worker;
    bool started = false;
};
std::vector<std::unique_ptr<AsyncLoad>> asyncLoads;

bool NameEquals(std::string_view a, std::string_view b) { return a == b; }

void Activate(int index) {
    const SceneDesc& desc = buildList[static_cast<size_t>(index)];
    if (active) {
        auto old = std::move(active);
        old->DestroyAll();
    }
    active = std::make_unique<Scene>(desc.name, index);
    {
        BuildScope scope;
        if (desc.build) desc.build(*active);
    }
    SceneManager::sceneLoaded().Raise(active.get());
}

void StartAsync(AsyncLoad& load) {
    load.started = true;
    const SceneDesc& desc = buildList[static_cast<size_t>(load.index)];
    if (!desc.prepare) {
        load.prepared->store(true);
        load.op->SetProgress(0.9f);
        return;
    }
    auto op = load.op;
    auto prepared = load.prepared;
    auto prepare = desc.prepare;
    load.worker = std::thread([op, prepared, prepare] {
        prepare([op](float p) { op->SetProgress(0.9f * std::clamp(p, 0.0f, 1.0f)); });
        op->SetProgress(0.9f);
        prepared->store(true);
    });
}
}  // namespace

void SceneManager::SetBuildList(std::vector<SceneDesc> list) { buildList = std::move(list); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList.size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
    // Exact names first, then aliases, so "menu" and "Menu" can be told apart when both exist.
    for (size_t i = 0; i < buildList.size(); ++i)
        if (NameEquals(buildList[i].name, name)) return static_cast<int>(i);
    for (size_t i = 0; i < buildList.size(); ++i)
        for (auto& a : buildList[i].aliases)
            if (NameEquals(a, name)) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int i) {
    return CanLoad(i) ? buildList[static_cast<size_t>(i)].name : std::string();
}

void SceneManager::LoadScene(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    pendingIndex = i;
}

void SceneManager::LoadScene(int i) {
    if (!CanLoad(i)) {
        Log::Error("Scene index " + std::to_string(i) + " is outside the build list");
        return;
    }
    pendingIndex = i;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) {
    if (!CanLoad(i)) {
        Log::Error("Scene index " + std::to_string(i) + " is outside the build list");
        return nullptr;
    }
    auto load = std::make_unique<AsyncLoad>();
    load->index = i;
    load->op = std::make_shared<AsyncOperation>();
    load->prepared = std::make_shared<std::atomic<bool>>(false);
    auto op = load->op;
    asyncLoads.push_back(std::move(load));
    return op;
}

Scene* SceneManager::GetActiveScene() {
    if (!active) active = std::make_unique<Scene>("Untitled", -1);
    return active.get();
}

Scene* SceneManager::PersistentScene() {
    if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return persistent.get();
}

Scene* SceneManager::SceneForNewObjects() { return GetActiveScene(); }

Event<Scene*>& SceneManager::sceneLoaded() {
    static Event<Scene*> ev;
    return ev;
}

void SceneManager::ForEachLoadedObject(const std::function<void(SceneObject*)>& fn) {
    for (Scene* s : {active.get(), persistent.get()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->objects().size(); ++i) fn(s->objects()[i].get());
    }
}

void SceneManager::ProcessPending() {
    if (pendingIndex >= 0) {
        const int i = pendingIndex;
        pendingIndex = -1;
        Activate(i);
    }
    // One background load at a time, in request order.
    if (asyncLoads.empty()) return;
    AsyncLoad& load = *asyncLoads.front();
    if (!load.started) StartAsync(load);
    if (!load.prepared->load() || !load.op->allowSceneActivation()) return;
    if (load.worker.joinable()) load.worker.join();
    auto owned = std::move(asyncLoads.front());
    asyncLoads.erase(asyncLoads.begin());
    Activate(owned->index);
    owned->op->Finish();
}

void SceneManager::Reset() {
    for (auto& l : asyncLoads)
        if (l->worker.joinable()) l->worker.join();
    asyncLoads.clear();
    pendingIndex = -1;
    if (active) active->DestroyAll();
    if (persistent) persistent->DestroyAll();
    active.reset();
    persistent.reset();
    World::Sweep();
}

}  // namespace engine
