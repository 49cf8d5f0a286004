/*
 * These tests check when a container calls the savers in its list: Load as it is created, Save
 * whenever it is disabled or the game quits, Clear on request alone. Recording savers write each
 * call into a shared journal, and the tests compare that journal with the expected order. An
 * exception from one saver ends the pass over the list; a direct caller receives it, while the
 * engine logs it when it comes out of a hook.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/persistence/saver_container.h"
#include "tests/support/harness.h"

using namespace engine;
using game::SaverContainer;
using game::SaverController;
using testing_support::Harness;

namespace {
// Shared by all tests in the file and not reset by the harness, so each test clears it before use.
std::vector<std::string> journal;

// Records the calls it receives, tagged with its tag; throws on the step named in `failOn`.
class RecordingSaver : public SaverController {
public:
    std::string tag, failOn;
    void Save() override { Step("save"); }
    void Load() override { Step("load"); }
    void Clear() override { Step("clear"); }

private:
    // Writes the journal entry before throwing, so a failing call still shows up in it.
    void Step(const std::string& what) {
        journal.push_back(tag + ":" + what);
        if (what == failOn) throw std::runtime_error(tag + " cannot " + what);
    }
};

struct Rig {
    SaverContainer* box;
    RecordingSaver *a, *b;
};

// Built the way a scene builder does it: the list is set before the creation step runs.
Rig Build(const std::string& failOn = "") {
    // The creation step waits for the scope to close at the end of this function, so the loads are
    // already in the journal when the caller gets the result.
    BuildScope scope;
    auto* obj = SceneObject::Create("Savers");
    auto* a = obj->AddComponent<RecordingSaver>();
    a->tag = "a";
    a->failOn = failOn;
    auto* b = obj->AddComponent<RecordingSaver>();
    b->tag = "b";
    auto* box = obj->AddComponent<SaverContainer>();
    box->saverControllers = {a, b};
    return {box, a, b};
}
}  // namespace

TEST(SaverContainer, LoadsOnCreationAndSavesOnEveryDisable) {
    Harness h;
    journal.clear();
    Rig s = Build();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:load", "b:load"}));
    h.Step();
    journal.clear();
    s.box->SetEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:save", "b:save"}));
    s.box->SetEnabled(true);
    // Cleared after re-enabling, so what follows comes from the destruction alone: destroying an
    // enabled container disables it, and that saves.
    journal.clear();
    Destroy(s.box->gameObject());
    h.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:save", "b:save"}));
}

TEST(SaverContainer, QuitSavesAnEnabledContainerOnce) {
    Harness h;
    journal.clear();
    Build();  // enabled: saves at quit
    Rig off = Build();
    off.b->tag = "off";
    // The list is replaced after the load has run, so this container would record "off:save".
    // Disabling it saves once, and the clear below removes that entry.
    off.box->saverControllers = {off.b};
    off.box->SetEnabled(false);
    h.Step();
    journal.clear();
    Application::NotifyQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:save", "b:save"}));
    journal.clear();
    // The teardown disables the enabled container as well, but after the quit it must not save a
    // second time.
    Engine::ResetForTests();  // tearing the scenes down afterwards
    EXPECT_TRUE(journal.empty());
}

TEST(SaverContainer, ClearSaveIsOnlyOnRequestAndDestroyedSaversAreSkipped) {
    Harness h;
    journal.clear();
    Rig s = Build();
    journal.clear();
    h.Step();
    EXPECT_TRUE(journal.empty());
    // The list still refers to the destroyed saver; the container has to pass over it and go on
    // with "b".
    Destroy(s.a);
    h.Step();
    s.box->ClearSave();
    s.box->SaveAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:clear", "b:save"}));
}

TEST(SaverContainer, ExceptionEndsTheLoopAndReachesADirectCaller) {
    Harness h;
    journal.clear();
    Rig s = Build("save");
    journal.clear();
    EXPECT_THROW(s.box->SaveAll(), std::runtime_error);
    // "b" is missing because the loop does not go on after the throw from "a".
    EXPECT_EQ(journal, (std::vector<std::string>{"a:save"}));
}

TEST(SaverContainer, ExceptionDuringTheEngineHooksIsLoggedAndTheGameGoesOn) {
    Harness h;
    std::vector<std::string> errors;
    Log::MessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
    });
    journal.clear();
    Rig s = Build("load");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:load"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a cannot load"), std::string::npos);
    // Switches the failure to the other hook, so the disable below throws inside the engine and
    // adds a second error line.
    s.a->failOn = "save";
    EXPECT_NO_THROW(s.box->SetEnabled(false));
    EXPECT_EQ(errors.size(), 2u);
    h.Step();
    EXPECT_TRUE(s.box->gameObject()->activeInHierarchy());
}
