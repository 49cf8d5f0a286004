#include "engine/core/scene_manager.h"

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/recycled_memory.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
// A preparation's own progress fills 0 up to just below 0.9; 0.9 itself is reported only after the
// preparation has returned, so a caller that sees 0.9 can rely on the load being ready to activate.
std::function<void(float)> ReportPreparation(const std::shared_ptr<AsyncOperation>& op) {
    return [op](float p) { op->SetProgress(std::min(0.9f * std::clamp(p, 0.0f, 1.0f), 0.8999f)); };
}

struct AsyncLoad {
    int index;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<std::atomic<bool>> prepared;
    std::thread worker;
    bool started = false;
};

// Never freed: at exit no scene is torn down behind the game's back (hooks would run against
// statics already gone, and a running preparation thread would abort the process). The app
// calls Reset() for an orderly end.
struct State {
    std::vector<SceneDesc> buildList;
    bool prepareOnMainThread = false;  // see SetPrepareOnMainThread
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pendingIndex = -1;
    std::vector<std::unique_ptr<AsyncLoad>> asyncLoads;
    uint64_t activations = 0;
};
State& S() {
    static auto* s = new State;
    return *s;
}

bool NameEquals(std::string_view a, std::string_view b) { return a == b; }

void Activate(int index) {
    // Copied: a builder may replace the build list.
    const SceneDesc desc = S().buildList[static_cast<size_t>(index)];
    ++S().activations;
    if (S().active) {
        // Moved out first, so objects that hooks create during the teardown do not join it.
        auto old = std::move(S().active);
        old->DestroyAll();
    }
    S().active = std::make_unique<Scene>(desc.name, index);
    {
        const RecycledMemory::Hold hold;
        BuildScope scope;
        if (desc.build) desc.build(*S().active);
    }
    SceneManager::sceneLoaded().Raise(S().active.get());
}

void StartAsync(AsyncLoad& load) {
    load.started = true;
    const SceneDesc& desc = S().buildList[static_cast<size_t>(load.index)];
    if (!desc.prepare) {
        load.prepared->store(true);
        load.op->SetProgress(0.9f);
        return;
    }
    auto op = load.op;
    auto prepared = load.prepared;
    auto prepare = desc.prepare;
    if (S().prepareOnMainThread) {
        // Frames that run faster than real time (headless) must not depend on how many of them
        // pass while a worker prepares: the preparation runs here, in this frame.
        prepare(ReportPreparation(op));
        prepared->store(true);
        op->SetProgress(0.9f);  // only once prepared: 0.9 means ready to activate
        return;
    }
    load.worker = std::thread([op, prepared, prepare] {
        prepare(ReportPreparation(op));
        prepared->store(true);
        op->SetProgress(0.9f);  // only once prepared: 0.9 means ready to activate
    });
}
}  // namespace

void SceneManager::SetBuildList(std::vector<SceneDesc> list) { S().buildList = std::move(list); }
void SceneManager::SetPrepareOnMainThread(bool on) { S().prepareOnMainThread = on; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
    // Exact names first, then aliases, so "menu" and "Menu" can be told apart when both exist.
    for (size_t i = 0; i < S().buildList.size(); ++i)
        if (NameEquals(S().buildList[i].name, name)) return static_cast<int>(i);
    for (size_t i = 0; i < S().buildList.size(); ++i)
        for (auto& a : S().buildList[i].aliases)
            if (NameEquals(a, name)) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int i) {
    return CanLoad(i) ? S().buildList[static_cast<size_t>(i)].name : std::string();
}

void SceneManager::LoadScene(std::string_view name) {
    const int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    S().pendingIndex = i;
}

void SceneManager::LoadScene(int i) {
    if (!CanLoad(i)) {
        Log::Error("Scene index " + std::to_string(i) + " is outside the build list");
        return;
    }
    S().pendingIndex = i;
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
    S().asyncLoads.push_back(std::move(load));
    return op;
}

Scene* SceneManager::GetActiveScene() {
    if (!S().active) S().active = std::make_unique<Scene>("Untitled", -1);
    return S().active.get();
}

Scene* SceneManager::PersistentScene() {
    if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return S().persistent.get();
}

Scene* SceneManager::SceneForNewObjects() { return GetActiveScene(); }

Event<Scene*>& SceneManager::sceneLoaded() {
    static Event<Scene*> ev;
    return ev;
}

void SceneManager::ForEachLoadedObject(const std::function<void(SceneObject*)>& fn) {
    for (Scene* s : {S().active.get(), S().persistent.get()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->objects().size(); ++i) fn(s->objects()[i].get());
    }
}

uint64_t SceneManager::activations() { return S().activations; }
bool SceneManager::loading() { return S().pendingIndex >= 0 || !S().asyncLoads.empty(); }

void SceneManager::ProcessPending() {
    if (S().pendingIndex >= 0) {
        const int i = S().pendingIndex;
        S().pendingIndex = -1;
        Activate(i);
    }
    // One background load at a time, in request order.
    if (S().asyncLoads.empty()) return;
    AsyncLoad& load = *S().asyncLoads.front();
    if (!load.started) StartAsync(load);
    if (!load.prepared->load() || !load.op->allowSceneActivation()) return;
    if (load.worker.joinable()) load.worker.join();
    auto owned = std::move(S().asyncLoads.front());
    S().asyncLoads.erase(S().asyncLoads.begin());
    Activate(owned->index);
    owned->op->Finish();
}

void SceneManager::Reset() {
    S().prepareOnMainThread = false;
    for (auto& l : S().asyncLoads)
        if (l->worker.joinable()) l->worker.join();
    S().asyncLoads.clear();
    S().pendingIndex = -1;
    if (S().active) S().active->DestroyAll();
    if (S().persistent) S().persistent->DestroyAll();
    S().active.reset();
    S().persistent.reset();
    World::Sweep();
}

}  // namespace engine
