// Every screen the player meets, from the start-up loader through the menu and every stage of the
// mission to the win panel, laid out on a landscape and a portrait screen in each of the game's
// languages: each shown text fits its box (measured with the real fonts) and stays on the screen,
// no two boxes of the mission HUD overlap, and each button (and each key of the control desk) is
// big enough to hit with a finger; nothing stale stays up (a timer that does not count, a hint
// behind the level menu). The autoplay driver walks the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/text_system.h"
#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/ui.h"
#include "game/flow/n_game_menu.h"
#include "game/flow/n_menu.h"
#include "game/localization/localizator.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_menu.h"
#include "game/mission/stage_hint.h"
#include "game/scenes/level/level_scene.h"
#include "game/scenes/level/mission_sections.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/scene_list.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kMinTarget = 44;  // pixels on the short side of anything a finger presses
constexpr int kSampleEvery = 12;  // frames between two looks
constexpr int kPersists = 3;      // looks in a row before a fault counts (slides and fades pass)

struct Case {
    SystemLanguage lang;
    int width, height;
};

std::string PathOf(const SceneObject* obj) {
    std::string path;
    for (const Transform* t = obj->transform(); t; t = t->parent())
        path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::string Plain(std::span<const TextRun> runs) {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

bool PressedByFinger(const UiDrawItem& d) {
    if (!d.graphic->raycastTarget || d.alpha < 0.5f) return false;
    for (const Transform* t = d.object->transform(); t; t = t->parent()) {
        auto* s = t->gameObject()->GetComponent<Button>();
        if (s) return t == d.object->transform() && s->interactable();
    }
    return false;
}

class ScreenLayout : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(text.Init());
        Screen::SetSize(GetParam().width, GetParam().height);
        Application::SetSystemLanguage(GetParam().lang);
        RegisterScenes();
        RegisterMissionSections();
    }

    void ExpectNoFaults() const {
        std::string all;
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
    }

    // One look at the draw list: each fault seen now is counted, the ones not seen are reset.
    void Look(const std::string& where) {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        std::map<std::string, std::string> now;
        std::vector<std::pair<const SceneObject*, UiRect>> boxes;
        for (const UiDrawItem& d : UiSystem::CollectDrawList()) {
            if (d.kind == UiDrawKind::Image) {
                if (const SceneObject* box = HudBox(d)) boxes.emplace_back(box, d.rect);
                if (PressedByFinger(d) && std::min(d.rect.width, d.rect.height) < kMinTarget - 0.5f)
                    now[PathOf(d.object)] = "button " + Size(d.rect.size()) + " is smaller than 44 px";
                continue;
            }
            if (d.clipped || d.textAlpha < 0.1f || d.runs.empty()) continue;
            const std::string s = Plain(d.runs);
            if (Blank(s)) continue;
            const std::string fault = TextFault(d, w, h);
            if (!fault.empty()) now[PathOf(d.object) + " '" + s + "'"] = fault;
        }
        StaleHud(now);
        if (const GameController* gc = GameController::instance.Get(); gc && gc->state >= 6 && gc->state <= 7)
            for (const auto& key : gc->buttons)
                if (SceneObject* k = key.Get()) {
                    const glm::vec2 side = KeyOnScreen(*k);
                    if (std::min(side.x, side.y) < kMinTarget - 0.5f)
                        now[PathOf(k)] = "desk key " + Size(side) + " on screen is smaller than 44 px";
                }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const UiRect &a = boxes[i].second, &b = boxes[j].second;
                const float cross = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
                const float tall = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
                if (boxes[i].first != boxes[j].first && cross > 1 && tall > 1)
                    now[PathOf(boxes[i].first) + " & " + boxes[j].first->name()] =
                        "HUD boxes overlap by " + Size({cross, tall});
            }
        for (auto it = seen.begin(); it != seen.end();)
            it = now.count(it->first) ? std::next(it) : seen.erase(it);
        for (const auto& [key, fault] : now)
            if (++seen[key] == kPersists) faults.insert(where + ": " + key + ": " + fault);
    }

    // What no longer applies and still shows: the timer outside the stages that count on it, a
    // hint behind the pause, win or loss panel.
    static void StaleHud(std::map<std::string, std::string>& now) {
        const GameController* gc = GameController::instance.Get();
        if (!gc) return;
        const Text* timer = gc->timerLabel.Get();
        for (const UiDrawItem& d : UiSystem::CollectDrawList()) {
            if (d.alpha < 0.05f || (d.kind == UiDrawKind::Text && d.textAlpha < 0.05f)) continue;
            if (timer && d.graphic == timer && !GameController::ShowsTimer(gc->state))
                now[PathOf(d.object)] =
                    "timer shown in stage " + std::to_string(gc->state) + ", which it does not time";
            if (!LevelMenuIsNormal() && d.object->GetComponentInParent<StageHint>())
                now[PathOf(d.object)] = "hint shown behind the level menu";
        }
    }

    std::string TextFault(const UiDrawItem& d, float w, float h) {
        TextLayout out;
        text.Layout({.runs = d.runs,
                     .fontSize = d.fontSize,
                     .rect = d.rect,
                     .alignment = d.alignment,
                     .wrap = d.wrap,
                     .lineSpacing = d.lineSpacing,
                     .font = d.font ? *d.font : std::string_view()},
                    out);
        if (out.quads.empty()) return "";
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : out.quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        // Line boxes carry room above and below the letters: a little height to spare is normal.
        if (out.size.x > d.rect.width + 1 || out.size.y > d.rect.height + 0.3f * d.fontSize)
            return "needs " + Size(out.size) + " in a box of " + Size(d.rect.size());
        if (d.rotation == 0 && (lo.x < -1 || lo.y < -1 || hi.x > w + 1 || hi.y > h + 1))
            return "leaves the screen (" + Size(lo) + " to " + Size(hi) + ")";
        return "";
    }

    // A box of the mission HUD (a gauge, a warning) is a top-level rectangle of its canvas with a
    // visible backing that covers it; returns the box, or null when `d` is no such backing.
    static const SceneObject* HudBox(const UiDrawItem& d) {
        if (d.alpha < 0.5f || d.color.a < 0.1f || !d.canvas || d.canvas->gameObject()->name() != "HudCanvas")
            return nullptr;
        const Transform* box = d.object->transform()->parent();
        if (!box || box->parent() != d.canvas->transform()) return nullptr;
        const auto* rt = RectTransform::Of(box->gameObject());
        if (!rt) return nullptr;
        const UiRect& r = rt->screenRect();
        const bool covers = d.rect.xMin() <= r.xMin() + 1 && d.rect.yMin() <= r.yMin() + 1 &&
                            d.rect.xMax() >= r.xMax() - 1 && d.rect.yMax() >= r.yMax() - 1;
        return covers ? box->gameObject() : nullptr;
    }

    // The size of a desk key on the screen (the box around its corners as the main camera shows
    // them): what a finger can hit.
    static glm::vec2 KeyOnScreen(const SceneObject& key) {
        const auto* box = key.GetComponent<BoxCollider>();
        const glm::vec3 half = (box ? box->size() : glm::vec3(0.3f)) * 0.5f;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                   i & 4 ? half.z : -half.z};
            glm::vec2 p;
            if (!AutoplayDriver::OnScreen(key.transform()->TransformPoint(corner), &p)) return glm::vec2(0);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const bool inside = lo.x >= 0 && lo.y >= 0 && hi.x <= static_cast<float>(Screen::width()) &&
                            hi.y <= static_cast<float>(Screen::height());
        return inside ? hi - lo : glm::vec2(0);  // a key off the screen cannot be pressed at all
    }

    static std::string Size(glm::vec2 v) {
        char b[48];
        std::snprintf(b, sizeof b, "%.0fx%.0f", v.x, v.y);
        return b;
    }

    testing_support::Harness h;
    TextSystem text;
    std::map<std::string, int> seen;
    std::set<std::string> faults;
};

TEST_P(ScreenLayout, TextsFitTheirBoxesOnScreenAndButtonsAreBigEnough) {
    Random::InitState(3);
    AutoplayDriver driver({.seed = 3});
    Input::SetSource(&driver);
    SceneManager::LoadScene(0);
    for (int frame = 0; !driver.finished(); ++frame) {
        h.Step();
        if (frame % kSampleEvery) continue;
        const GameController* gc = GameController::instance.Get();
        Scene* scene = SceneManager::GetActiveScene();
        Look((scene ? scene->name() : "?") + (gc ? " stage " + std::to_string(gc->state) : ""));
    }
    Input::SetSource(nullptr);
    for (int look = 0; look < 2 * kPersists; ++look) {  // the win panel, once it has come up
        h.Step(kSampleEvery);
        Look("win panel");
    }
    EXPECT_EQ(driver.result(), AutoplayDriver::Result::Win) << driver.ResultLine();
    ExpectNoFaults();
}

// The loss panel is one the autoplay never opens: it is shown here with each cause of a loss.
TEST_P(ScreenLayout, TheLossPanelFitsEveryReason) {
    SceneManager::LoadScene(LevelScene::kName);
    h.StepSeconds(1.2);
    GameController* gc = GameController::instance.Get();
    NGameMenu* menu = NGameMenu::Instance.Get();
    ASSERT_TRUE(gc && menu);
    menu->OnLost();
    for (const char* key :
         {"loss_fuel", "loss_wall", "loss_asteroid", "loss_docking_drift", "loss_docking_late",
          "loss_rescue_slow", "loss_debris", "loss_burned", "loss_acceleration"}) {
        gc->lossReason = key;
        menu->lossLabel->SetActive(false);
        menu->lossLabel->SetActive(true);
        for (int look = 0; look < kPersists; ++look) {
            h.Step(kSampleEvery);
            Look(std::string("loss panel, ") + key);
        }
        EXPECT_FALSE(Localizator::GetString(key).empty()) << key;
    }
    ExpectNoFaults();
}

// The win panel of a run resumed from a checkpoint: its result line is the longer one.
TEST_P(ScreenLayout, TheWinPanelFitsAResumedRun) {
    SceneManager::LoadScene(LevelScene::kName);
    h.StepSeconds(1.2);
    GameController* gc = GameController::instance.Get();
    NGameMenu* menu = NGameMenu::Instance.Get();
    ASSERT_TRUE(gc && menu);
    gc->resumedRun = true;
    menu->OnWon();
    h.StepSeconds(1);
    for (int look = 0; look < kPersists; ++look) {
        h.Step(kSampleEvery);
        Look("win panel of a resumed run");
    }
    ExpectNoFaults();
}

// The settings dialog of the menu and the pause panel of a level, which the autoplay passes by.
TEST_P(ScreenLayout, TheSettingsAndPausePanelsFit) {
    const auto lookAWhile = [&](const std::string& where) {
        h.StepSeconds(1);  // the panel has slid in
        for (int look = 0; look < kPersists; ++look) {
            h.Step(kSampleEvery);
            Look(where);
        }
    };
    SceneManager::LoadScene(MenuScene::kName);
    h.StepSeconds(1.2);
    NMenu* menu = FindObjectOfType<NMenu>();
    ASSERT_TRUE(menu);
    menu->OnSettingsButton_Click();
    lookAWhile("settings");

    SceneManager::LoadScene(LevelScene::kName);
    h.StepSeconds(1.2);
    NGameMenu* gameMenu = NGameMenu::Instance.Get();
    ASSERT_TRUE(gameMenu);
    gameMenu->OnPauseButton_Click();
    lookAWhile("pause");
    ExpectNoFaults();
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (SystemLanguage lang : Localizator::KnownLanguages())
        for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{720, 1280}})
            cases.push_back({lang, size.x, size.y});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, ScreenLayout, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(Application::LanguageName(info.param.lang)) +
                                    (info.param.width > info.param.height ? "Landscape" : "Portrait");
                         });

}  // namespace
