// The mission level as its builder leaves it, played through taps: the rocket-choice panel
// bound to the builder and the level controller, and the loss and win panels' buttons.
#include "game/scenes/level/level_scene.h"

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/net/network.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/ads/reward_ready_view.h"
#include "game/analytics/analitics_bridge.h"
#include "game/audio/audio_content.h"
#include "game/flow/custom_level_loader.h"
#include "game/flow/n_game_menu.h"
#include "game/localization/localizator.h"
#include "game/mission/game_controller.h"
#include "game/mission/stage.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/rocket/color_customize.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "game/scenes/level/mission_hud.h"
#include "game/scenes/scene_list.h"
#include "game/scenes/ui_kit.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

// Starts each test in a freshly loaded level, with the controller and the menu at hand. Tests then
// tap widgets or call the two directly, and step the harness before reading what changed.
class Level : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScenes();
        PrepareAudioContent();
        SceneManager::LoadScene(LevelScene::kName);
        h.StepSeconds(1.2);  // the start button shows after a second
        gc = GameController::instance;
        menu = NGameMenu::Instance;
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(menu, nullptr);
    }
    // Taps a shown widget found by a path of names from a root object ("SectionPanel", "TopRow/Variant1").
    void TapAt(const std::string& root, const std::string& path = "") {
        SceneObject* obj = SceneObject::Find(root);
        ASSERT_NE(obj, nullptr) << root;
        if (!path.empty()) {
            Transform* t = obj->transform()->Find(path);
            ASSERT_NE(t, nullptr) << root << "/" << path;
            obj = t->gameObject();
        }
        // The assertions in this helper end only the helper. After a failed tap the test itself
        // goes on, so later failures may just follow from the first one reported.
        ASSERT_TRUE(obj->activeInHierarchy()) << root << "/" << path;
        h.Step();  // one layout since it was shown
        auto* rt = obj->GetComponent<RectTransform>();
        // The tap point comes from the widget's screen rectangle, which has to have been through a
        // layout before its centre can be used.
        ASSERT_TRUE(rt && rt->laidOut());
        h.Tap(rt->screenRect().center());
    }
    // A name, or a path of names from a root object ("BlockOverlay/View").
    static bool Shown(const std::string& path) {
        // Without a slash, find gives npos and substr returns the whole name. For
        // "BlockOverlay/View" the slash is at 12, so the root is "BlockOverlay" and the rest,
        // "View", is looked up below it.
        const size_t slash = path.find('/');
        SceneObject* o = SceneObject::Find(path.substr(0, slash));
        if (o && slash != std::string::npos) {
            Transform* t = o->transform()->Find(path.substr(slash + 1));
            o = t ? t->gameObject() : nullptr;
        }
        return o && o->activeInHierarchy();
    }

    testing_support::Harness h;
    // Both handles belong to one load of the scene. A test that loads the level again has to fetch
    // them anew from the static instances before using them.
    Ref<GameController> gc;
    Ref<NGameMenu> menu;
};

TEST_F(Level, RocketChoiceButtonsDriveTheControllerAndTheBuilder) {
    EXPECT_EQ(gc->state, 2);
    EXPECT_TRUE(Shown("SectionPanel"));
    EXPECT_FALSE(Shown("SpecialArrow"));

    // Choosing a special rocket swaps the whole set of widgets: the section panel gives way to the
    // colour panel, and the model appears. The controller's number also selects the button
    // picture.
    TapAt("Type1");
    EXPECT_EQ(gc->inappRocketNumber, 1);
    EXPECT_TRUE(gc->isPaidRocket);
    EXPECT_TRUE(Shown("SpecialArrow"));
    EXPECT_FALSE(Shown("SectionPanel"));
    EXPECT_TRUE(Shown("ChooseColorPanel"));
    EXPECT_EQ(gc->RocketImage[1]->sprite, gc->ActiveButtonSprite[1]);

    // The number in the swatch's name is its index in InappMaterial, so Paint2 has to put
    // InappMaterial[2] on the model's body.
    TapAt("ChooseColorPanel", "Swatches/Paint2");
    EXPECT_EQ(gc->inappMaterialNumber, 2);
    auto* body = SceneObject::Find("SpecialArrow")->transform()->Find("Body")->gameObject();
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial(), gc->InappMaterial[2]);
    EXPECT_GE(gc->InappMaterial.size(), 4u);

    // Going back to the standard rocket must clear the paid flag and bring the section panel back
    // before a section can be tapped.
    TapAt("Type0");
    EXPECT_TRUE(Shown("SectionPanel"));
    EXPECT_FALSE(gc->isPaidRocket);
    TapAt("SectionPanel", "CenterRow/Variant2");
    EXPECT_EQ(gc->rocketBuilder->centerRocketNumber(), 2);
    EXPECT_TRUE(Shown("Center2"));
    EXPECT_FALSE(Shown("Center0"));

    TapAt("StartButton");
    // Compared with >= because the mission may already have moved past state 3 when the tap
    // returns.
    EXPECT_GE(gc->state, 3);
    // The fallback is -1 because 0 is a valid section number, and a missing record must not pass
    // for one.
    EXPECT_EQ(PlayerPrefsHelper::GetInt(BuildRocketController::kCenterKey, -1), 2);
}

TEST_F(Level, TheLossPanelSaysWhatEndedTheMissionInTheCurrentLanguage) {
    // Looks the panel up on each call, so it sees the text as it is now. A hidden or missing line
    // gives a readable marker instead of a null access.
    auto reason = [] {
        SceneObject* panel = SceneObject::Find("LossPanel");
        Transform* t = panel ? panel->transform()->Find("Dialog/Reason") : nullptr;
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject()->GetComponent<Text>()->text()
                                                         : std::string("(not shown)");
    };
    gc->NoteLossReason("loss_wall");
    gc->NoteLossReason("loss_fuel");  // the first cause stays
    menu->OnLost();
    h.Step();
    EXPECT_EQ(reason(), "The rocket crashed into a wall");
    // The language changes while the panel is already open, so the shown text has to be rebuilt
    // from the stored reason and not kept as the English string.
    Localizator::SetCurrentLanguage(SystemLanguage::Russian);
    h.Step();
    EXPECT_EQ(reason(), "Ракета врезалась в стену");
}

// Each special rocket wears the paint whose swatch is ticked from the moment it is shown.
TEST_F(Level, EverySpecialRocketShowsTheTickedPaint) {
    for (const char* type : {"Type1", "Type2"}) {
        SCOPED_TRACE(type);
        // No swatch is tapped in this test, so the paint checked is the one selected when the
        // rocket is first shown.
        TapAt(type);
        // This must hold before the cast below: a -1 turned into size_t would index far outside
        // the list.
        ASSERT_GE(gc->inappMaterialNumber, 0);
        const MaterialPtr ticked = gc->InappMaterial[static_cast<size_t>(gc->inappMaterialNumber)];
        auto* special =
            dynamic_cast<InappRocket*>(gc->abstractRocket[static_cast<size_t>(gc->inappRocketNumber)].Get());
        // Slot 0 holds the standard rocket and the special ones follow, so the cast gives null if
        // the tap did not select a special rocket.
        ASSERT_NE(special, nullptr);
        for (auto& r : special->colorCustomize->meshRenderers) EXPECT_EQ(r->sharedMaterial(), ticked);
    }
}

// The start button stores the rocket chosen; a resume at the pad (8, 10) or at the separation
// (15) shows that rocket again: its sections, or the special model in its paint.
TEST_F(Level, ResumesShowTheRocketThatWasChosen) {
    // One rocket to build and what should be stored for it. Each tap is a root name and a path
    // below it, as TapAt takes them. Type 0 is the rocket made of sections, and a paint of -1
    // means that no paint is checked.
    struct Choice {
        const char* name;
        std::vector<std::pair<std::string, std::string>> taps;
        int type, top, center, bottom, paint;
    };
    const std::vector<Choice> choices = {
        {"sections",
         {{"SectionPanel", "TopRow/Variant1"},
          {"SectionPanel", "CenterRow/Variant2"},
          {"SectionPanel", "BottomRow/Variant0"}},
         0,
         1,
         2,
         0,
         -1},
        {"special", {{"Type2", ""}, {"ChooseColorPanel2", "Swatches/Paint3"}}, 2, 0, 0, 0, 3},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        // The round before ended with a later checkpoint stored. Going back to 1 opens the level
        // at the rocket choice, where the taps below find their widgets.
        PlayerPrefsHelper::SetInt(GameController::kCheckpointKey, 1);
        SceneManager::LoadScene(LevelScene::kName);
        h.StepSeconds(1.2);
        gc = GameController::instance;
        ASSERT_NE(gc, nullptr);
        for (auto& [root, path] : c.taps) TapAt(root, path);
        TapAt("StartButton");
        EXPECT_EQ(PlayerPrefsHelper::GetInt("inappRocketNumber", -1), c.type);
        EXPECT_EQ(PlayerPrefsHelper::GetBool("isPaidRocket"), c.type != 0);
        // The section numbers are expected for the special rocket as well, where they stay at 0.
        EXPECT_EQ(PlayerPrefsHelper::GetInt(BuildRocketController::kTopKey, -1), c.top);
        EXPECT_EQ(PlayerPrefsHelper::GetInt(BuildRocketController::kCenterKey, -1), c.center);
        EXPECT_EQ(PlayerPrefsHelper::GetInt(BuildRocketController::kBottomKey, -1), c.bottom);
        if (c.paint >= 0) {
            EXPECT_EQ(PlayerPrefsHelper::GetInt("inappMaterialNumber", -1), c.paint);
        }

        for (int checkpoint : {8, 10, 15}) {
            SCOPED_TRACE("checkpoint " + std::to_string(checkpoint));
            // The checkpoint is stored before the load because the level picks its starting stage
            // while it opens. No rocket is tapped after this, so what appears must come from the
            // records the start button wrote.
            PlayerPrefsHelper::SetInt(GameController::kCheckpointKey, checkpoint);
            SceneManager::LoadScene(LevelScene::kName);
            h.Step(3);
            gc = GameController::instance;
            ASSERT_NE(gc, nullptr);
            EXPECT_EQ(gc->inappRocketNumber, c.type);
            auto* standard = dynamic_cast<DefaultRocket*>(gc->abstractRocket[0].Get());
            ASSERT_NE(standard, nullptr);
            // At 8 and 10 the rocket still stands in one piece, so sections and models are
            // compared directly. At 15 the separate parts of the later stage are checked instead,
            // further down.
            if (checkpoint != 15) {
                // One index runs through the three section lists, so the centre and bottom lists
                // must be at least as long as the top one.
                for (size_t i = 0; i < standard->topDetail.size(); ++i) {
                    const bool sections = c.type == 0;
                    // For a special rocket all sections must be off. Its section numbers are 0, so
                    // without the type test slot 0 would wrongly be expected on. With centre 2
                    // chosen, only centreDetail[2] is active.
                    EXPECT_EQ(standard->topDetail[i]->activeSelf(), sections && int(i) == c.top) << i;
                    EXPECT_EQ(standard->centerDetail[i]->activeSelf(), sections && int(i) == c.center) << i;
                    EXPECT_EQ(standard->bottomDetail[i]->activeSelf(), sections && int(i) == c.bottom) << i;
                }
                // Starts at 1 to pass over the standard rocket in slot 0. The chosen model must be
                // on and the others off, which for type 0 means that none is shown.
                for (size_t t = 1; t < gc->abstractRocket.size(); ++t) {
                    auto* special = dynamic_cast<InappRocket*>(gc->abstractRocket[t].Get());
                    ASSERT_NE(special, nullptr);
                    EXPECT_EQ(special->rocketObjects[0]->activeSelf(), int(t) == c.type) << t;
                }
                if (c.type > 0) {
                    auto* special = dynamic_cast<InappRocket*>(gc->abstractRocket[size_t(c.type)].Get());
                    for (auto& r : special->colorCustomize->meshRenderers)
                        EXPECT_EQ(r->sharedMaterial(), gc->InappMaterial[size_t(c.paint)]);
                }
                continue;
            }
            // The parts are looked at only once the controller has gone beyond the checkpoint's
            // state, 15, and a run that does not get there fails here.
            ASSERT_TRUE(h.StepUntil([&] { return gc->state >= 16; }, 600));
            if (c.type > 0) {
                // This list holds special rockets alone, so type 2 is at index 1, while
                // abstractRocket uses the type itself as its index.
                const auto& model = gc->rocketsInScene3[size_t(c.type - 1)];
                // An empty list would let the loops below pass without checking a single part.
                ASSERT_FALSE(model.topDetail.empty());
                for (const auto* parts : {&model.topDetail, &model.midDetail, &model.botDetail})
                    for (const auto& part : *parts) {
                        EXPECT_TRUE(part->activeInHierarchy());
                        // A part may have no renderer of its own. It must still be active, but
                        // there is no paint on it to compare.
                        if (auto* r = part->GetComponent<MeshRenderer>()) {
                            EXPECT_EQ(r->sharedMaterial(), gc->InappMaterial[size_t(c.paint)]);
                        }
                    }
            } else {
                ASSERT_FALSE(gc->topCapsule2.empty());
                ASSERT_FALSE(gc->centerCapsule.empty());
                for (size_t i = 0; i < gc->topCapsule2.size(); ++i)
                    EXPECT_TRUE(gc->topCapsule2[i]->activeInHierarchy()) << i;  // top variant 1
                // Of the centre capsules only the chosen one is on, index 2 here, unlike the top
                // parts above, which all belong to the chosen variant.
                for (size_t i = 0; i < gc->centerCapsule.size(); ++i)
                    EXPECT_EQ(gc->centerCapsule[i]->activeSelf(), int(i) == c.center) << i;
            }
        }
    }
}

// The red zone of the fuel gauge is the fuel the rest of the ascent burns: all of it while the tank
// fills, what the ascent's clock has left once it flies.
TEST_F(Level, TheFuelGaugeMarksTheFuelTheRestOfTheAscentNeeds) {
    TapAt("StartButton");
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == stage::kFuelling; }, 600));
    h.Step();
    RectTransform* zone = GaugeDangerZone(gc->indicatorFuel.Get());
    ASSERT_NE(zone, nullptr);
    const float capacity = gc->MaxFuelTank->Value();
    // The expected widths below divide by the capacity, so it must be above zero first.
    ASSERT_GT(capacity, 0);
    // The zone's right anchor is a share of the gauge: the burn rate times the seconds of ascent,
    // divided by the tank's capacity. The left anchor stays at 0, so the zone grows from the empty
    // end.
    EXPECT_NEAR(zone->anchorMax.x, GameController::RASHOD_TOPLIVA * gc->timeScene4 / capacity, 1e-4f);
    EXPECT_EQ(zone->anchorMin.x, 0);
    // State and timer are set by hand to avoid flying the stage. With 5 seconds left, the zone
    // should shrink to 5 / timeScene4 of its earlier width.
    gc->state = stage::kAscentEnd;
    gc->timer = 5;
    h.Step();
    EXPECT_NEAR(zone->anchorMax.x, GameController::RASHOD_TOPLIVA * 5 / capacity, 1e-4f);
}

// The stage HUD (here the fuel gauge) goes while a result panel shows, and stays behind the pause.
TEST_F(Level, TheStageHudClearsForTheWinAndLossPanelsButNotForThePause) {
    TapAt("StartButton");
    ASSERT_TRUE(h.StepUntil([&] { return gc->state == stage::kFuelling; }, 600));
    FadeGroup* gauge = gc->indicatorFuelAlpha.Get();
    ASSERT_NE(gauge, nullptr);
    // The gauge has to be fully visible before the menu states are tried, or the first expected
    // alpha of 1 could fail while it still fades in.
    ASSERT_TRUE(h.StepUntil([&] { return gauge->EffectiveAlpha() >= 1; }, 600));
    // The order matters: Normal follows Loss to show that the gauge comes back, and it gives Win a
    // visible gauge to hide.
    const struct {
        NGameMenuState state;
        float alpha;
    } cases[] = {{NGameMenuState::Pause, 1},
                 {NGameMenuState::Normal, 1},
                 {NGameMenuState::Loss, 0},
                 {NGameMenuState::Normal, 1},
                 {NGameMenuState::Win, 0}};
    for (const auto& c : cases) {
        menu->SetState(c.state);
        h.Step();
        // Checked exactly after one step, so the change may not be spread over several frames.
        EXPECT_EQ(gauge->EffectiveAlpha(), c.alpha) << static_cast<int>(c.state);
    }
}

// The win panel's result line: the time and whether the run was clean (the stars above it are the
// campaign's, see the campaign tests).
// The stars count the losses before the win, and a run resumed from a checkpoint follows one, even
// when it was lost in an earlier launch; the line under the title says which.
TEST_F(Level, TheWinPanelRatesTheRunAndSaysTheTimeAndTheRetries) {
    // Checkpoint 1 is a run from the start, and a higher one is a resumed run.
    struct Case {
        int checkpoint, losses;
        float seconds;
        int stars;
        const char* line;
    };
    // The time is whole minutes and seconds: 331 is 5 * 60 + 31, shown as 5:31. For a resumed run
    // the line names the checkpoint and not the retries, even in the last case with its one loss.
    // That loss does not lower the stars further, so both resumed runs earn 2.
    for (const Case& c :
         {Case{1, 0, 200, 3, "Time 3:20  ·  No retries"}, Case{1, 2, 331, 1, "Time 5:31  ·  Retries: 2"},
          Case{28, 0, 100, 2, "Time 1:40  ·  Resumed from a checkpoint"},
          Case{23, 1, 400, 2, "Time 6:40  ·  Resumed from a checkpoint"}}) {
        SCOPED_TRACE(c.line);
        PlayerPrefsHelper::SetInt("Save_DeathLvl", c.checkpoint);
        SceneManager::LoadScene(LevelScene::kName);  // a new level, as a launch or a restart opens it
        h.Step(2);
        gc = GameController::instance;
        menu = NGameMenu::Instance;
        ASSERT_TRUE(gc && menu);
        for (int i = 0; i < c.losses; ++i) menu->OnLost();
        // The stored checkpoint is now the same in all cases. The rating must therefore use what
        // was noted when the run began, or the clean first run would be called resumed.
        GameController::WriteCheckpoint(stage::kReentrySetUp);  // as every re-entry does, won or not
        // Moving the start back gives the run its length without playing it. No step may come
        // between this and the win, since more time would be added.
        gc->runStartTime = Time::time() - c.seconds;
        menu->OnWon();
        Transform* d = menu->winLabel->transform()->Find("Dialog");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Find("Result")->gameObject()->GetComponent<Text>()->text(), c.line);
        int lit = 0;
        // Each star in the selected colour adds 1, as a true comparison counts as 1 in the sum.
        for (int i = 0; i < 3; ++i)
            lit += d->Find("Star" + std::to_string(i))->gameObject()->GetComponent<Image>()->color ==
                   ui::palette::kSelected;
        EXPECT_EQ(lit, c.stars);
    }
}

TEST_F(Level, TheVideoRestartNeedsTheNetworkThenRestartsBehindTheOverlayAndKeepsTheCheckpoint) {
    // Any value other than the one for a fresh start would do; the check after the restart expects
    // the same 7.
    PlayerPrefsHelper::SetInt(GameController::kCheckpointKey, 7);
    menu->OnLost();
    h.Step();
    // The override stands in for the real connection, so the result does not depend on the machine
    // the test runs on.
    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    TapAt("RestartAfterVideoButton");
    h.Step();
    // The loss panel must stay usable after the refused attempt, as the same button is tapped
    // again below.
    EXPECT_EQ(menu->State(), NGameMenuState::Loss);
    EXPECT_TRUE(Shown("NoInternetToast/View")) << "offline: the no-internet message, no video";
    EXPECT_FALSE(Shown("BlockOverlay/View"));
    h.StepSeconds(3);
    EXPECT_FALSE(Shown("NoInternetToast/View"));

    Network::SetReachabilityOverride(NetworkReachability::ViaLocalAreaNetwork);
    // The reload destroys the menu: read it through a handle, in the frame of the click.
    Ref<NGameMenu> held = menu;
    // The network is back, so this tap goes through to the reload. The overlay is looked at only
    // after another step.
    TapAt("RestartAfterVideoButton");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->State(), NGameMenuState::Loading);
    h.Step();
    EXPECT_TRUE(Shown("BlockOverlay/View"));
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "mission1");  // the scene "mission" reaches
    EXPECT_EQ(PlayerPrefsHelper::GetInt(GameController::kCheckpointKey, 0), 7);
    h.StepSeconds(2.2);  // the overlay outlives the reload, then goes
    EXPECT_FALSE(Shown("BlockOverlay/View"));
}

TEST_F(Level, WithoutAVideoTheLossPanelSaysSoInsteadOfOfferingIt) {
    menu->OnLost();
    h.Step();
    EXPECT_TRUE(Shown("RestartAfterVideoButton"));
    EXPECT_FALSE(Shown("VideoUnavailable"));
    // The widgets are read right after this call with no step between, so the view has to switch
    // them at once.
    SceneObject::Find("LossPanel")->GetComponent<RewardReadyView>()->SetIsEditorReady(false);
    EXPECT_FALSE(Shown("RestartAfterVideoButton"));
    EXPECT_TRUE(Shown("VideoUnavailable"));
}

// What the analytics bridge lets through, as "name key=value ...".
struct AnalyticsRecorder : IAnalyticsLogger {
    // The recorder only borrows the vector. The bridge takes over the recorder itself, and the
    // test reads the results through its own vector.
    explicit AnalyticsRecorder(std::vector<std::string>* out) : out(out) {}
    void LogEvent(const std::string& n) override { out->push_back(n); }
    void LogEventWithData(const std::string& n, const EventData& d) override {
        std::string line = n;
        // Pairs are joined in the order the event data gives them, for example "Level_Lose stage=2
        // stage_name=Ascent".
        for (const auto& [k, v] : d) line += " " + k + "=" + v;
        out->push_back(line);
    }
    std::vector<std::string>* out;
};

TEST_F(Level, StagesResultsAndButtonsReachAnalyticsWithTheStageAndPlaceWords) {
    std::vector<std::string> sent;
    AnaliticsBridge::SetAnalyticsLogger(std::make_unique<AnalyticsRecorder>(&sent));
    // The stage is changed by switching scene objects, without playing up to it. gameScenes counts
    // from 0 and the reported stage from 1, so index 1 is sent as stage 2.
    SceneObject::Find("LaunchPad")->SetActive(false);
    gc->gameScenes[1]->SetActive(true);
    h.StepSeconds(0.2);
    menu->OnLost();
    h.Step();
    TapAt("LossPanel", "Dialog/RestartButton");
    // The whole list is compared, so an extra, repeated or reordered event fails as well as a
    // missing one.
    EXPECT_EQ(sent, (std::vector<std::string>{"Stage_Reached stage=2 stage_name=Ascent",
                                              "Level_Lose stage=2 stage_name=Ascent",
                                              "Button_Restart place=Loss"}));
}

TEST_F(Level, TheNextLevelOfTheFirstLevelIsTheSecond) {
    menu->OnWon();
    h.Step();
    TapAt("NextLevelButton");
    // Read straight after the tap, while the menu is still there to report that it is loading.
    EXPECT_EQ(menu->State(), NGameMenuState::Loading);
    EXPECT_EQ(CustomLevelLoader::SceneNameToLoad, "mission2");
}

}  // namespace
