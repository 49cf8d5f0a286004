// Autoplay of the return stages (states 19-34): in the docking, slide a finger toward where the
// docking port has drifted from the cross-hair; in the rescue, slide the craft up or down onto
// the next cosmonaut, out of the way of the debris coming at it; in the re-entry, hold while the
// G-force gauge reads higher than the temperature gauge and let go while it reads lower. All of
// it reads the screen and the gauges; the cut-scenes in between need no hands.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/cosmonaut.h"
#include "game/mission/game_controller.h"
#include "game/mission/spawn_cosmonaut.h"
#include "game/mission/wreckage.h"

namespace game {
namespace {

// A slide counts once the finger is more than 10 pixels off where it went down: the finger rests
// 24 pixels off its start and trembles by a pixel so that it keeps moving.
constexpr float kSlide = 24;
// Docking: start correcting an axis when the port is this far off (world units at the port),
// stop once it is back within the second bound; the light turns red at 0.3.
constexpr float kDockStart = 0.07f, kDockStop = 0.02f;
// Rescue: the craft's reach, how close debris may pass, how far ahead it is watched.
constexpr float kCraftTop = 10.5f, kCraftBottom = -15.5f;
constexpr float kDebrisClearance = 3.9f;  // height apart; the two touch at 3
constexpr float kDebrisWatch = 45;        // units ahead (about 3 s away)
constexpr float kHeightDeadBand = 0.4f;
constexpr float kClosing = 14;        // debris and craft close at 10 + 4 units per second
constexpr float kPassWindow = 0.25f;  // seconds either side of passing that count
constexpr float kClimb = 16;          // of the 20 units per second a slide gives
constexpr float kReactionLag = 0.15f;
// Re-entry: the gap between the gauges that makes the hand change.
constexpr float kGaugeGap = 0.04f;

glm::vec2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f,
            static_cast<float>(engine::Screen::height()) * 0.5f};
}

glm::vec2 FingerHome() {
    return {static_cast<float>(engine::Screen::width()) * 0.7f,
            static_cast<float>(engine::Screen::height()) * 0.4f};
}

// Slides the finger along `dir` (each axis -1, 0 or 1) off its start, or keeps it still.
void Slide(AutoplayDriver& d, glm::vec2 dir) {
    auto& m = d.memo();
    if (!d.holding()) {
        d.Hold(FingerHome());
        m.counter = 0;
        return;
    }
    if (dir == glm::vec2(0)) return;  // a still finger moves nothing
    ++m.counter;
    d.MoveTo(FingerHome() + dir * (kSlide + static_cast<float>(m.counter % 2)));
}

// Pixels per world unit at a point in view, and the point on the screen.
bool ScreenScale(const glm::vec3& at, float* pixelsPerUnit, glm::vec2* screen) {
    glm::vec2 a, b;
    if (!AutoplayDriver::OnScreen(at, &a) || !AutoplayDriver::OnScreen(at + glm::vec3(0, 1, 0), &b))
        return false;
    *pixelsPerUnit = std::abs(b.y - a.y);
    *screen = a;
    return *pixelsPerUnit > 0;
}

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// --- Docking ---

// One axis of the correction with its hysteresis: `on` remembers whether it is correcting.
float Correct(float offset, float& on) {
    if (std::abs(offset) > kDockStart) on = 1;
    if (std::abs(offset) < kDockStop) on = 0;
    return on != 0 ? Sign(offset) : 0.0f;
}

void SteerDocking(AutoplayDriver& d, GameController& gc) {
    // The port the player centres on; looked up once per docking section.
    static engine::Ref<engine::SceneObject> target;
    if (!target) target = engine::SceneObject::Find("DockingTarget");
    engine::SceneObject* port = target.Get();
    float scale = 0;
    glm::vec2 onScreen;
    if (!port || !ScreenScale(port->transform()->position(), &scale, &onScreen)) {
        Slide(d, {0, 0});
        return;
    }
    glm::vec2 aim = ScreenCentre();
    AutoplayDriver::WidgetCenter(gc.aim.Get(), &aim);
    // The port drifts off the cross-hair; the finger goes the way the view has to follow it.
    const glm::vec2 off = (onScreen - aim) / scale;
    auto& m = d.memo();
    const glm::vec2 dir{Correct(off.x, m.v.x), Correct(off.y, m.v.y)};
    if (dir != glm::vec2(0) && m.v.z == 0) {  // a drift is noticed a moment after it starts
        m.v.z = 1;
        m.nextAction = d.now() + d.Reaction(0.08f, 0.18f);
    }
    if (dir == glm::vec2(0)) m.v.z = 0;
    Slide(d, d.now() < m.nextAction ? glm::vec2(0) : dir);
}

// --- Rescue ---

// Where a screen point lies in the plane the craft flies in (x = 0), seen from the main camera.
bool InFlightPlane(glm::vec2 screen, glm::vec3* world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    if (std::abs(ray.direction.x) < 1e-4f) return false;
    const float t = -ray.origin.x / ray.direction.x;
    if (t <= 0) return false;
    *world = ray.GetPoint(t);
    return true;
}

struct Seen {
    float ahead;   // along the flight from the craft, world units (positive: still to come)
    float height;  // world height
};

// The cosmonauts and the debris as the player sees them beside the craft (they appear among the
// objects of the rescue section).
void SeenBeside(const glm::vec3& craft, engine::Transform* field, std::vector<Seen>* cosmonauts,
                std::vector<Seen>* debris) {
    for (engine::Transform* t : field->children()) {
        engine::SceneObject* obj = t->gameObject();
        if (!obj->activeInHierarchy()) continue;
        std::vector<Seen>* into = obj->GetComponent<Cosmonaut>()  ? cosmonauts
                                  : obj->GetComponent<Wreckage>() ? debris
                                                                  : nullptr;
        glm::vec2 s;
        glm::vec3 p;
        if (!into || !AutoplayDriver::OnScreen(t->position(), &s) || !InFlightPlane(s, &p)) continue;
        into->push_back({craft.z - p.z, p.y});
    }
}

// The craft's height `t` seconds after it sets off from y0 toward h, a reaction late and a
// little slower than it can climb.
float HeightAt(float y0, float h, float t) {
    const float reach = kClimb * std::max(0.0f, t - kReactionLag);
    return y0 + std::clamp(h - y0, -reach, reach);
}

// Whether heading for h from y0 meets a piece of debris on the way or at the end.
bool Meets(float y0, float h, const std::vector<Seen>& debris) {
    for (const Seen& w : debris) {
        const float arrive = w.ahead / kClosing;
        const float t0 = std::max(0.0f, arrive - kPassWindow), t1 = arrive + kPassWindow;
        if (t1 < 0) continue;
        const float a = HeightAt(y0, h, t0), b = HeightAt(y0, h, t1);
        if (std::max(a, b) > w.height - kDebrisClearance && std::min(a, b) < w.height + kDebrisClearance)
            return true;
    }
    return false;
}

// Kept from frame to frame (one autoplay drives the game at a time), with room made before play.
struct Seeing {
    std::vector<Seen> cosmonauts, seenDebris, debris;
};
Seeing& Sightings() {
    static Seeing s;
    return s;
}

void FlyRescue(AutoplayDriver& d, GameController& gc) {
    SpawnCosmonaut* spawner = gc.spawnCosmonaut.Get();
    engine::SceneObject* ship = spawner ? spawner->playerTrans.Get() : nullptr;
    engine::Transform* field = spawner ? spawner->transform()->parent() : nullptr;
    glm::vec2 s;
    glm::vec3 craft;
    if (!ship || !field || !AutoplayDriver::OnScreen(ship->transform()->position(), &s) ||
        !InFlightPlane(s, &craft)) {
        Slide(d, {0, 0});
        return;
    }
    auto& [cosmonauts, seenDebris, debris] = Sightings();
    cosmonauts.clear();
    seenDebris.clear();
    debris.clear();
    SeenBeside(craft, field, &cosmonauts, &seenDebris);
    for (const Seen& w : seenDebris)
        if (w.ahead > -kDebrisClearance && w.ahead < kDebrisWatch) debris.push_back(w);
    // Aim at the nearest cosmonaut still to come, else stay; then take the height nearest to it
    // that can be reached without meeting the debris on the way.
    float want = craft.y;
    float nearest = std::numeric_limits<float>::max();
    for (const Seen& c : cosmonauts)
        if (c.ahead > -1 && c.ahead < nearest) {
            nearest = c.ahead;
            want = c.height;
        }
    want = std::clamp(want, kCraftBottom, kCraftTop);
    float goal = craft.y;
    if (!Meets(craft.y, want, debris)) {
        goal = want;
    } else {
        float best = std::numeric_limits<float>::max();
        for (float h = kCraftBottom; h <= kCraftTop + 1e-3f; h += 0.25f) {
            const float cost = std::abs(h - want) + 0.3f * std::abs(h - craft.y);
            if (cost >= best || Meets(craft.y, h, debris)) continue;  // a dearer height cannot win
            best = cost;
            goal = h;
        }
    }
    auto& m = d.memo();
    const float dy = goal - craft.y;
    if (std::abs(dy) <= kHeightDeadBand) {
        m.v.x = 0;
        Slide(d, {0, 0});
        return;
    }
    if (m.v.x == 0) {  // a new move is made a moment after the need for it shows
        m.v.x = 1;
        m.nextAction = d.now() + d.Reaction(0.05f, 0.1f);
    }
    Slide(d, d.now() < m.nextAction ? glm::vec2(0) : glm::vec2(0, Sign(dy)));
}

// --- Re-entry ---

void BalanceReentry(AutoplayDriver& d, GameController& gc) {
    if (!gc.temperatureSlider || !gc.accelerationSlider) return;
    const float heat = gc.temperatureSlider->value();
    const float force = gc.accelerationSlider->value();
    auto& m = d.memo();
    if (d.now() < m.nextAction) return;
    const bool brake = force - heat > kGaugeGap;
    const bool coast = heat - force > kGaugeGap;
    if (brake && !d.holding()) {
        d.Hold(ScreenCentre());
        m.nextAction = d.now() + d.Reaction(0.05f, 0.12f);
    } else if (coast && d.holding()) {
        d.Release();
        m.nextAction = d.now() + d.Reaction(0.05f, 0.12f);
    }
}

// Hold 0.5 s, let go 0.5 s, whatever the gauges say; the rhythm starts at a seeded point of its
// cycle, as a player's would.
void ReentryRhythm(AutoplayDriver& d) {
    auto& m = d.memo();
    if (m.counter == 0) {
        m.counter = 1;
        m.v.x = d.Random01();
    }
    const double beat = std::fmod(d.now() - m.since + m.v.x, 1.0);
    if (beat < 0.5)
        d.Hold(ScreenCentre());
    else
        d.Release();
}

void StepReturnAutoplay(AutoplayDriver& d, GameController& gc) {
    switch (gc.state) {
        case stage::kDocking: SteerDocking(d, gc); break;
        case stage::kRescue: FlyRescue(d, gc); break;
        case stage::kReentry:
            if (d.style() == AutoplayDriver::Style::BlindRhythm)
                ReentryRhythm(d);
            else
                BalanceReentry(d, gc);
            break;
        default:
            if (d.holding()) d.Release();  // approach, cut-scenes, countdowns and the landing
            break;
    }
}

}  // namespace

void RegisterReturnAutoplay() {
    for (auto* v : {&Sightings().cosmonauts, &Sightings().seenDebris, &Sightings().debris}) v->reserve(128);
    AutoplayDriver::AddPolicy(
        {.name = "return", .covers = [](int s) { return s >= 19 && s <= 34; }, .step = StepReturnAutoplay});
}

}  // namespace game
