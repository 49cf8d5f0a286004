// The frame order of engine.h, step by step: one frame in which every step has something to do,
// recorded, so that moving any step (or a hook phase) turns this test red.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// Shared by every hook in the test. Each entry begins with the number of its step in the frame, so
// a failed comparison shows which step moved.
std::vector<std::string> journal;

// Takes an error code so that a failed look-up does not throw inside a hook; it then counts as not
// on disk.
bool PrefsOnDisk() {
    std::error_code ec;
    return std::filesystem::exists(Prefs::FilePath(), ec);
}

class ScriptedSource : public InputSource {
public:
    void Poll() override { journal.push_back("1 input source"); }
};

// Records the per-frame hooks; the routine and the scheduled call are its own.
class FrameRecorder : public Component {
public:
    Ref<SceneObject> doomed;  // destroyed with a delay that falls due in the recorded frame
    // Stays off while the scene is set up, so the frames before the recorded one leave the journal
    // empty.
    bool recording = false;

protected:
    void OnFixedUpdate() override { Note("4 fixed update"); }
    void OnUpdate() override {
        // The text depends on the state of the doomed object. Unmarked here but marked in the late
        // update means that delayed destruction falls due between the two.
        Note(doomed && !doomed->IsPendingDestroy() ? "5 update" : "5 update (doomed already gone)");
        // Gives the end of the frame something to save, which the audio and end-frame hooks then
        // look for on disk.
        if (recording) Prefs::SetInt("frame-order", 1);
    }
    void OnLateUpdate() override {
        Note(doomed && doomed->IsPendingDestroy() ? "7 late update (doomed marked)" : "7 late update");
    }
    void OnGui() override { Note("9 gui"); }
    void Note(const std::string& what) {
        if (recording) journal.push_back(what);
    }
};

class Starter : public Component {
protected:
    void OnStart() override { journal.push_back("3 start"); }
};

class Doomed : public Component {
protected:
    void OnDestroy() override { journal.push_back("10 sweep"); }
};

// Waits once, so its entry belongs to the routine step of the frame that resumes it.
Routine RecordNextFrame() {
    co_await NextFrame{};
    journal.push_back("6 routine");
}
}  // namespace

TEST(FrameOrder, EveryStepRunsInTheOrderTheLoopDocuments) {
    Harness h(0.02);  // one frame is one fixed step
    journal.clear();
    SceneManager::SetBuildList({{.name = "first", .build = [](Scene&) {}},
                                {.name = "second", .build = [](Scene&) {
                                     journal.push_back("2 scene load");
                                     SceneObject::Create("fresh")->AddComponent<Starter>();
                                 }}});
    // Gets the empty scene loaded in a frame of its own, so the load of "second" is the one that
    // is recorded.
    SceneManager::LoadScene("first");
    h.Step();

    auto* keeper = SceneObject::Create("keeper");
    // The recorder must outlive the load of "second" inside the recorded frame. The doomed object
    // needs the same, or the load would remove it before its delay does.
    DontDestroyOnLoad(keeper);
    auto* rec = keeper->AddComponent<FrameRecorder>();
    auto* doomed = SceneObject::Create("doomed");
    DontDestroyOnLoad(doomed);
    doomed->AddComponent<Doomed>();
    rec->doomed = doomed;
    // With frames of 0.02 s, 0.02 has passed after the first step and 0.04 after the second, so
    // 0.03 falls due in the second.
    Destroy(doomed, 0.03f);  // due in the second frame from here
    h.Step();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // journal.
    ASSERT_TRUE(journal.empty()) << journal.front();

    ScriptedSource source;
    Input::SetSource(&source);
    std::vector<Engine::HookId> hooks;
    auto hook = [&](FramePhase phase, std::string what) {
        hooks.push_back(Engine::AddHook(phase, [what] { journal.push_back(what); }));
    };
    hook(FramePhase::Events, "1 events hook");
    hook(FramePhase::PhysicsStep, "4 physics step");
    hook(FramePhase::Http, "8 http");
    hook(FramePhase::Ui, "9 ui");
    hook(FramePhase::UiEnd, "9 ui end");
    hook(FramePhase::Render, "10 render");
    // Written out instead of using the helper, because the text must be chosen when the hook runs
    // and not when it is added. The end-frame hook needs the same.
    hooks.push_back(Engine::AddHook(FramePhase::Audio, [] {
        journal.push_back(PrefsOnDisk() ? "10 audio (prefs already saved)" : "10 audio");
    }));
    hooks.push_back(Engine::AddHook(FramePhase::EndFrame, [] {
        journal.push_back(PrefsOnDisk() ? "10 end frame (prefs saved)" : "10 end frame (prefs not saved)");
    }));
    const auto unloading = Resources::unloadingUnused().Subscribe([] { journal.push_back("10 resources"); });
    Resources::UnloadUnusedAssets();  // reported on the next tick
    // Only asks for the load; the scene is built in step 2 of the next frame.
    SceneManager::LoadScene("second");
    rec->StartRoutine(RecordNextFrame());
    // The delay is shorter than one frame of 0.02 s, so the call falls due in the recorded frame.
    rec->Invoke("call", 0.01f, [] { journal.push_back("6 scheduled call"); });
    MainThread::Post([] { journal.push_back("8 main-thread post"); });
    rec->recording = true;
    // If the file were already there, finding it at the end of the frame would prove nothing about
    // when it was saved.
    ASSERT_FALSE(PrefsOnDisk());

    h.Step();

    // The whole list is compared, so a step that is missing or runs twice fails as well as one
    // that moves. The plain "10 audio" followed by "10 end frame (prefs saved)" places the save
    // between those two hooks.
    EXPECT_EQ(journal, (std::vector<std::string>{"1 events hook",
                                                 "1 input source",
                                                 "2 scene load",
                                                 "3 start",
                                                 "4 fixed update",
                                                 "4 physics step",
                                                 "5 update",
                                                 "6 routine",
                                                 "6 scheduled call",
                                                 "7 late update (doomed marked)",
                                                 "8 main-thread post",
                                                 "8 http",
                                                 "9 ui",
                                                 "9 gui",
                                                 "9 ui end",
                                                 "10 sweep",
                                                 "10 resources",
                                                 "10 render",
                                                 "10 audio",
                                                 "10 end frame (prefs saved)"}));
    // The source is a local variable, so the engine must let go of it before the test returns. The
    // hooks and the subscription would otherwise go on writing to the journal in later tests.
    Input::SetSource(nullptr);
    for (Engine::HookId id : hooks) Engine::RemoveHook(id);
    Resources::unloadingUnused().Unsubscribe(unloading);
}
