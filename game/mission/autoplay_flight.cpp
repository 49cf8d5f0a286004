// Autoplay of the flight stages (states 11-18 and 99): in the ascent, slide a finger up or down
// to keep the rocket's nose on the next hoop ahead; in the asteroid field, slide it left or right
// to keep the craft out of the way of the rocks falling toward it. Both read the screen: where
// the hoop and the rocket's heading appear, where the rocks appear next to the craft.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/mission/asteroid.h"
#include "game/mission/autoplay_driver.h"
#include "game/mission/autoplay_policies.h"
#include "game/mission/game_controller.h"
#include "game/mission/hoop.h"

namespace game {
namespace {

// A slide is read only while the finger moves more than 10 pixels from where it went down, so
// the finger rests 24 pixels off its start and trembles by a pixel to keep moving.
constexpr float kSlide = 24;
constexpr float kAimDeadBand = 0.35f;  // world units of height the rocket may be off its hoop
constexpr float kLookAhead = 9;        // world units above the craft a rock counts as coming
constexpr float kClearance = 1.35f;    // sideways distance a rock must keep from the craft
constexpr float kLane = 3;

glm::vec2 FingerHome() {
    return {static_cast<float>(engine::Screen::width()) * 0.72f,
            static_cast<float>(engine::Screen::height()) * 0.45f};
}

// Slides the finger `dir` (a unit screen direction) off its start, or holds it still at zero.
void Slide(AutoplayDriver& d, glm::vec2 dir) {
    auto& m = d.memo();
    const glm::vec2 home = FingerHome();
    if (!d.holding()) {
        d.Hold(home);
        m.counter = 0;
        return;
    }
    if (dir == glm::vec2(0)) return;  // a still finger moves nothing
    ++m.counter;
    d.MoveTo(home + dir * (kSlide + static_cast<float>(m.counter % 2)));
}

// Pixels per world unit at a point in view, along the screen's x axis.
bool ScreenScale(const glm::vec3& at, float* pixelsPerUnit, glm::vec2* screen) {
    glm::vec2 a, b;
    if (!AutoplayDriver::OnScreen(at, &a) || !AutoplayDriver::OnScreen(at + glm::vec3(1, 0, 0), &b))
        return false;
    *pixelsPerUnit = std::abs(b.x - a.x);
    *screen = a;
    return *pixelsPerUnit > 0;
}

// --- Ascent ---

// The nearest hoop still ahead of the rocket.
const Hoop* NextHoop(const glm::vec3& rocket) {
    const Hoop* best = nullptr;
    float bestZ = std::numeric_limits<float>::max();
    engine::ForEachObjectOfType<Hoop>([&](const Hoop* h) {
        const float z = h->transform()->position().z;
        if (z > rocket.z + 1.5f && z < bestZ) {
            best = h;
            bestZ = z;
        }
    });
    return best;
}

// Where the hoop appears against the point straight ahead of the rocket at the hoop's distance:
// the height to steer by, in world units (positive: the hoop is higher).
bool HeightToHoop(const glm::vec3& rocket, const glm::vec3& hoop, float* dy) {
    const glm::vec3 ahead{rocket.x, rocket.y, hoop.z};
    glm::vec2 hoopOnScreen, aheadOnScreen, aheadUp;
    if (!AutoplayDriver::OnScreen(hoop, &hoopOnScreen) || !AutoplayDriver::OnScreen(ahead, &aheadOnScreen) ||
        !AutoplayDriver::OnScreen(ahead + glm::vec3(0, 1, 0), &aheadUp))
        return false;
    const float pixelsPerUnit = aheadUp.y - aheadOnScreen.y;
    if (pixelsPerUnit <= 0) return false;
    *dy = (hoopOnScreen.y - aheadOnScreen.y) / pixelsPerUnit;
    return true;
}

void SteerAscent(AutoplayDriver& d, GameController& gc) {
    if (!gc.rocketScene4) return;
    auto& m = d.memo();
    if (d.now() < m.nextAction) return;
    const glm::vec3 rocket = gc.rocketScene4->transform()->position();
    const Hoop* hoop = NextHoop(rocket);
    float dy = 0;
    if (!hoop || !HeightToHoop(rocket, hoop->transform()->position(), &dy)) {
        Slide(d, {0, 0});
        return;
    }
    if (m.seen != hoop) {  // a new hoop to aim at: a moment to see it
        m.seen = hoop;
        m.nextAction = d.now() + d.Reaction(0.15f, 0.3f);
        return;
    }
    Slide(d, dy > kAimDeadBand ? glm::vec2(0, 1) : dy < -kAimDeadBand ? glm::vec2(0, -1) : glm::vec2(0));
}

// --- Asteroid field ---

struct Rock {
    float x;  // sideways offset from the craft, world units
    float h;  // height above the craft
};

// The rocks as they appear around the craft on the screen, in world units at the craft's depth,
// into `out` (a buffer kept from frame to frame).
// Kept from frame to frame (one autoplay drives the game at a time), with room made before play.
std::vector<Rock>& KeptRocks() {
    static std::vector<Rock> rocks;
    return rocks;
}

void RocksAround(const glm::vec3& craft, std::vector<Rock>& out) {
    out.clear();
    float scale = 0;
    glm::vec2 craftOnScreen;
    if (!ScreenScale(craft, &scale, &craftOnScreen)) return;
    engine::ForEachObjectOfType<Asteroid>([&](const Asteroid* a) {
        glm::vec2 s;
        if (!AutoplayDriver::OnScreen(a->transform()->position(), &s)) return;
        out.push_back({(s.x - craftOnScreen.x) / scale, (s.y - craftOnScreen.y) / scale});
    });
}

// How close the nearest coming rock passes to a craft at sideways offset `x`.
float Clearance(const std::vector<Rock>& rocks, float x) {
    float nearest = std::numeric_limits<float>::max();
    for (const Rock& r : rocks)
        if (r.h > -0.8f && r.h < kLookAhead) nearest = std::min(nearest, std::abs(r.x - x));
    return nearest;
}

void DodgeAsteroids(AutoplayDriver& d, GameController& gc) {
    if (!gc.playerScene5) return;
    auto& m = d.memo();
    const glm::vec3 craft = gc.playerScene5->transform()->position();
    std::vector<Rock>& rocks = KeptRocks();
    RocksAround(craft, rocks);
    // The nearest place in the lane the coming rocks leave clear; the clearest one if none is.
    float goal = 0, best = -1;
    bool found = false;
    for (float x = -kLane; x <= kLane + 1e-3f; x += 0.25f) {
        const float offset = x - craft.x;
        const float c = Clearance(rocks, offset);
        const bool clear = c >= kClearance;
        if (clear && (!found || std::abs(offset) < std::abs(goal))) {
            goal = offset;
            found = true;
        } else if (!found && c > best) {
            best = c;
            goal = offset;
        }
    }
    // A rock that calls for a move is reacted to a moment after it is noticed.
    if (std::abs(goal) <= 0.2f) {
        m.v.x = 0;
        Slide(d, {0, 0});
        return;
    }
    if (m.v.x == 0) {
        m.v.x = 1;
        m.nextAction = d.now() + d.Reaction(0.12f, 0.25f);
    }
    if (d.now() < m.nextAction) {
        Slide(d, {0, 0});
        return;
    }
    Slide(d, {goal > 0 ? 1.0f : -1.0f, 0});
}

// Slides right and left in turn across the lane without looking at the rocks; the length of a
// sweep and where the weave starts are seeded.
void WeaveBlind(AutoplayDriver& d) {
    auto& m = d.memo();
    if (m.v.y == 0) {
        m.v.y = d.Reaction(0.7f, 1.1f);  // seconds of one sweep
        m.v.z = d.Random01() * 2 * m.v.y;
    }
    const double t = std::fmod(d.now() - m.since + m.v.z, 2.0 * m.v.y);
    Slide(d, {t < m.v.y ? 1.0f : -1.0f, 0});
}

void CrossField(AutoplayDriver& d, GameController& gc) {
    if (d.style() == AutoplayDriver::Style::BlindWeave)
        WeaveBlind(d);
    else
        DodgeAsteroids(d, gc);
}

void StepFlightAutoplay(AutoplayDriver& d, GameController& gc) {
    switch (gc.state) {
        case stage::kAscent: SteerAscent(d, gc); break;
        case stage::kSeparation:
            if (gc.tempState >= 12) CrossField(d, gc);
            break;
        case stage::kAsteroidField: CrossField(d, gc); break;
        default:
            if (d.holding()) d.Release();  // countdowns, separation and fly-out need no hands
            break;
    }
}

}  // namespace

void RegisterFlightAutoplay() {
    KeptRocks().reserve(256);
    // The look-ups made every frame of the flight are indexed now rather than in play.
    engine::World::OfType<Hoop>();
    engine::World::OfType<Asteroid>();
    AutoplayDriver::AddPolicy({.name = "flight",
                               .covers = [](int s) { return (s >= 11 && s <= 18) || s == 99; },
                               .step = StepFlightAutoplay});
}

}  // namespace game
