// The rocket builder and the rocket models of the choice screen, on a small rocket: N variants
// per section as plain objects, special rockets with a ColorCustomize of a few renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/flow/flow_sounds.h"
#include "game/persistence/player_prefs_helper.h"
#include "game/rocket/build_rocket_controller.h"
#include "game/rocket/color_customize.h"
#include "game/rocket/default_customize.h"
#include "game/rocket/default_customize_object.h"
#include "game/rocket/default_rocket.h"
#include "game/rocket/inapp_rocket.h"
#include "game/rocket/toggle_change_color.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace game;
using testing_support::Harness;

namespace {

// Records the effects the flow asks for, for the life of one test.
struct SoundLog {
    std::vector<std::string> played;
    // The handler captures this, so a SoundLog must stay where it was made: a copy would carry the
    // same id and unsubscribe it a second time. played is declared first and therefore exists
    // before the subscription does.
    SubscriptionId id = FlowSounds::played().Subscribe([this](const std::string& s) { played.push_back(s); });
    ~SoundLog() { FlowSounds::played().Unsubscribe(id); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
};

// A rocket with the same number of variants in each section, and a builder that works on it. The
// variants are children of one root and their names repeat across sections, so they are reached
// through the section lists and not by name.
struct Pad {
    DefaultRocket* rocket = nullptr;
    BuildRocketController* builder = nullptr;

    explicit Pad(int variants) {
        auto* root = SceneObject::Create("Rocket");
        rocket = root->AddComponent<DefaultRocket>();
        for (auto* list : {&rocket->topDetail, &rocket->centerDetail, &rocket->bottomDetail})
            for (int i = 0; i < variants; ++i)
                list->emplace_back(SceneObject::Create("v" + std::to_string(i), root->transform()));
        builder = SceneObject::Create("Builder")->AddComponent<BuildRocketController>();
        builder->baseRocket = rocket;
    }
    // Which variants of a section are shown, as "010".
    static std::string Shown(const std::vector<Ref<SceneObject>>& list) {
        std::string s;
        for (auto& o : list) s += o->activeSelf() ? '1' : '0';
        return s;
    }
    std::string Top() const { return Shown(rocket->topDetail); }
    std::string Center() const { return Shown(rocket->centerDetail); }
    std::string Bottom() const { return Shown(rocket->bottomDetail); }
    // Puts all variants in a known state that no choice of the builder leaves behind when there
    // are several per section, so a test can tell what the builder itself showed or hid.
    void ShowAll(bool on) {
        for (auto* list : {&rocket->topDetail, &rocket->centerDetail, &rocket->bottomDetail})
            for (auto& o : *list) o->SetActive(on);
    }
};

TEST(RocketBuilder, DefaultShowsVariantZeroOfEachSectionWhateverWasShown) {
    Harness h;
    Pad pad(3);
    // Everything is shown and two indices are moved off zero first, so "100" proves that variants
    // 1 and 2 were hidden, and the zeros below prove that the indices were reset.
    pad.ShowAll(true);
    pad.builder->SetTopRocketNumber(2);
    pad.builder->SetBottomRocketNumber(1);
    pad.builder->ChooseDefaultRocket();
    EXPECT_EQ(pad.Top(), "100");
    EXPECT_EQ(pad.Center(), "100");
    EXPECT_EQ(pad.Bottom(), "100");
    EXPECT_EQ(pad.builder->topRocketNumber(), 0);
    EXPECT_EQ(pad.builder->bottomRocketNumber(), 0);
}

TEST(RocketBuilder, RandomShowsExactlyTheDrawnVariants) {
    Harness h;
    // With one variant per section the draw can only give 0, and since all were hidden before,
    // "111" means that each section had its single variant switched on.
    Pad one(1);
    one.ShowAll(false);
    one.builder->ChooseRandomRocket();
    EXPECT_EQ(one.Top() + one.Center() + one.Bottom(), "111");

    Pad pad(3);
    pad.ShowAll(true);
    for (int round = 0; round < 20; ++round) {
        pad.builder->ChooseRandomRocket();
        // The draw is not known in advance, so the expected string is built from the index the
        // builder reports: index 2 must go with "001". This ties the stored index to what is on
        // screen in every round.
        for (auto [shown, index] : {std::pair{pad.Top(), pad.builder->topRocketNumber()},
                                    std::pair{pad.Center(), pad.builder->centerRocketNumber()},
                                    std::pair{pad.Bottom(), pad.builder->bottomRocketNumber()}}) {
            // The range is asserted, not just expected, because index is used as a position in
            // want below.
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3);
            std::string want = "000";
            want[static_cast<size_t>(index)] = '1';
            EXPECT_EQ(shown, want);
        }
    }
}

TEST(RocketBuilder, LoadReadsStoredIndicesClampedAndShowsNothing) {
    Harness h;
    Pad pad(3);
    pad.ShowAll(false);
    // Gives the load something to overwrite: with no stored value the index must go back to 0, not
    // stay at 2.
    pad.builder->SetCenterRocketNumber(2);
    pad.builder->LoadRocket();  // nothing stored
    EXPECT_EQ(pad.builder->topRocketNumber(), 0);
    EXPECT_EQ(pad.builder->centerRocketNumber(), 0);
    EXPECT_EQ(pad.builder->bottomRocketNumber(), 0);

    // A build with more variants stored 5; a damaged store holds -3.
    PlayerPrefsHelper::SetInt(BuildRocketController::kTopKey, 2);
    PlayerPrefsHelper::SetInt(BuildRocketController::kCenterKey, 5);
    PlayerPrefsHelper::SetInt(BuildRocketController::kBottomKey, -3);
    // Three variants allow indices 0 to 2, so the stored 2 is kept, 5 comes down to 2 and -3 comes
    // up to 0.
    pad.builder->LoadRocket();
    EXPECT_EQ(pad.builder->topRocketNumber(), 2);
    EXPECT_EQ(pad.builder->centerRocketNumber(), 2);
    EXPECT_EQ(pad.builder->bottomRocketNumber(), 0);
    // Nine zeros are three sections of three variants, all still hidden. Loading sets only the
    // indices; a caller that wants the loaded rocket on screen has to show it separately.
    EXPECT_EQ(pad.Top() + pad.Center() + pad.Bottom(), "000000000");
}

TEST(RocketBuilder, SectionButtonSwapsOnlyItsSectionAndPlaysSwipe) {
    Harness h;
    SoundLog sounds;
    Pad pad(3);
    // Choosing the default plays no swipe, otherwise the first count below would be 2.
    pad.builder->ChooseDefaultRocket();
    pad.builder->ChooseRocketCenterBitButton(2);
    EXPECT_EQ(pad.Center(), "001");
    EXPECT_EQ(pad.Top(), "100");
    EXPECT_EQ(pad.Bottom(), "100");
    EXPECT_EQ(pad.builder->centerRocketNumber(), 2);
    EXPECT_EQ(sounds.Count("swipe"), 1);

    // The same variant again: still shown, still a sound. A button bound past the end clamps.
    pad.builder->ChooseRocketCenterBitButton(2);
    EXPECT_EQ(pad.Center(), "001");
    pad.builder->ChooseRocketTopBitButton(7);
    EXPECT_EQ(pad.builder->topRocketNumber(), 2);
    EXPECT_EQ(pad.Top(), "001");
    pad.builder->ChooseRocketBottomBitButton(-1);
    EXPECT_EQ(pad.Bottom(), "100");
    // Four button calls, four sounds: the centre twice, the top and the bottom. Neither the
    // repeated choice nor a clamped index silences the button.
    EXPECT_EQ(sounds.Count("swipe"), 4);
}

// With baseRocket left null there are no variants to choose from, so even a request for variant 2
// must leave the index at 0.
TEST(RocketBuilder, WithoutABaseRocketIndicesStayZeroAndNothingBreaks) {
    Harness h;
    auto* builder = SceneObject::Create("Builder")->AddComponent<BuildRocketController>();
    builder->ChooseDefaultRocket();
    builder->ChooseRandomRocket();
    builder->ChooseRocketTopBitButton(2);
    EXPECT_EQ(builder->topRocketNumber(), 0);
}

// Makes a child object with its own renderer. The tests compare sharedMaterial() with the material
// passed in here to see whether a part was repainted.
MeshRenderer* Renderer(Transform* parent, MaterialPtr m) {
    auto* r = SceneObject::Create("Part", parent)->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
}

TEST(RocketModels, OnlySpecialRocketsTakeAMaterialAndPartsFollowSetActive) {
    Harness h;
    auto white = Material::Create("White");
    auto paint = Material::Create("Paint", {1, 0, 0, 1});

    auto* standardRoot = SceneObject::Create("Standard");
    auto* standard = standardRoot->AddComponent<DefaultRocket>();
    auto* part = Renderer(standardRoot->transform(), white);
    standard->rocketObject.emplace_back(part->gameObject());

    // A special rocket keeps two separate lists: rocketObjects is what SetActive switches, and the
    // renderers in colorCustomize are what SetMaterial paints. Here the first holds the whole
    // root, so trim is switched with the rest though it is never painted.
    auto* specialRoot = SceneObject::Create("Special");
    auto* special = specialRoot->AddComponent<InappRocket>();
    auto* colors = specialRoot->AddComponent<ColorCustomize>();
    auto* body = Renderer(specialRoot->transform(), white);
    auto* nose = Renderer(specialRoot->transform(), white);
    auto* trim = Renderer(specialRoot->transform(), white);  // not listed: keeps its material
    colors->meshRenderers = {body, nose};
    special->colorCustomize = colors;
    special->rocketObjects.emplace_back(specialRoot);

    std::vector<AbstractRocket*> rockets = {standard, special};
    // The call goes to both kinds through the base class. The standard rocket must accept it and
    // change nothing, so callers need not ask which kind they hold.
    for (auto* r : rockets) r->SetMaterial(paint);
    EXPECT_EQ(part->sharedMaterial(), white);
    EXPECT_EQ(body->sharedMaterial(), paint);
    EXPECT_EQ(nose->sharedMaterial(), paint);
    EXPECT_EQ(trim->sharedMaterial(), white);

    // How the level controller shows rocket 1: every model off, then the chosen one on.
    for (auto* r : rockets) r->SetActive(false);
    rockets[1]->SetActive(true);
    EXPECT_FALSE(part->gameObject()->activeSelf());
    EXPECT_TRUE(specialRoot->activeSelf());

    auto* empty = SceneObject::Create("Empty")->AddComponent<InappRocket>();
    empty->SetActive(false);  // no parts, no colours: nothing happens
    empty->SetMaterial(paint);
    // Still active, since SetActive works on the listed parts and does not fall back to the
    // component's own object.
    EXPECT_TRUE(empty->gameObject()->activeSelf());
}

TEST(RocketCustomize, RingStepsForwardAndBackShowingOnlyTheCurrent) {
    Harness h;
    std::vector<DefaultCustomizeObject*> ring;
    for (int i = 0; i < 3; ++i)
        ring.push_back(SceneObject::Create("c" + std::to_string(i))->AddComponent<DefaultCustomizeObject>());
    for (int i = 0; i < 3; ++i) {
        // Adding 2 modulo 3 steps back by one without going negative: for i = 0 the next is 1 and
        // the previous is 2. Only object 0 starts shown, which matches the current object set
        // below.
        ring[static_cast<size_t>(i)]->nextCustomize = ring[static_cast<size_t>((i + 1) % 3)];
        ring[static_cast<size_t>(i)]->previousCustomize = ring[static_cast<size_t>((i + 2) % 3)];
        ring[static_cast<size_t>(i)]->gameObject()->SetActive(i == 0);
    }
    auto* customize = SceneObject::Create("Customize")->AddComponent<DefaultCustomize>();
    customize->currentCustomizeObject = ring[0];
    auto shown = [&] {
        std::string s;
        for (auto* c : ring) s += c->gameObject()->activeSelf() ? '1' : '0';
        return s;
    };
    customize->SetNext();
    EXPECT_EQ(shown(), "010");
    // From 1 the two steps go to 2 and then around to 0.
    customize->SetNext();
    customize->SetNext();
    EXPECT_EQ(shown(), "100");
    EXPECT_EQ(customize->currentCustomizeObject.Get(), ring[0]);
    customize->SetPrevious();
    EXPECT_EQ(shown(), "001");

    // A broken link leaves the current one shown instead of showing nothing.
    ring[2]->previousCustomize = nullptr;
    // Object 2 is current after the step back from 0, so it is its own link that is now null.
    customize->SetPrevious();
    EXPECT_EQ(shown(), "001");
}

TEST(ToggleChangeColor, StartsWithTheToggleAndFollowsItUntilDestroyed) {
    Harness h;
    auto* obj = RectTransform::Create("Tab")->gameObject();
    auto* image = obj->AddComponent<Image>();
    auto* toggle = obj->AddComponent<Toggle>();
    // The toggle is on before the tint exists and no event announces it, so the tint has to read
    // the state itself when it starts.
    toggle->SetIsOnWithoutNotify(true);
    ToggleChangeColor* tint = nullptr;
    {
        BuildScope scope;  // as in a scene: the toggle is set up before the tint's creation
        tint = obj->AddComponent<ToggleChangeColor>();
        tint->toggle = toggle;
    }
    // Checked right after the scope closes, with no frame stepped, so the starting colour must be
    // applied by then.
    EXPECT_EQ(image->color, tint->activeColor);
    EXPECT_NEAR(tint->activeColor.r, 97 / 255.0f, 1e-6);
    EXPECT_NEAR(tint->disableColor.a, 96 / 255.0f, 1e-6);
    toggle->SetIsOn(false);
    EXPECT_EQ(image->color, tint->disableColor);
    toggle->SetIsOn(true);
    EXPECT_EQ(image->color, tint->activeColor);

    Destroy(tint);
    h.Step();
    // Black serves as a marker. If the destroyed tint were still listening, switching the toggle
    // off would replace it with disableColor. The step before it lets the destruction take effect.
    image->color = {0, 0, 0, 1};
    toggle->SetIsOn(false);
    EXPECT_EQ(image->color, glm::vec4(0, 0, 0, 1));
}

}  // namespace
