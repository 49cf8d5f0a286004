/*
 * Checks how a Camera maps between world and screen, which camera counts as the main one, and that
 * a projection never uses outdated state. Most checks go there and back: a screen point becomes a
 * ray, a point on that ray is projected again, and the result must match the start. The screen
 * size belongs to Screen and is shared by all cameras, so a test that changes it does so before it
 * projects with the new size.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// Sets the pose in world space before adding the Camera. Angles are in degrees.
Camera* MakeCamera(glm::vec3 at, glm::vec3 euler, const std::string& tag = "Untagged") {
    SceneObject* obj = SceneObject::Create("cam");
    obj->SetTag(tag);
    obj->transform()->SetPosition(at);
    obj->transform()->SetEulerAngles(euler);
    return obj->AddComponent<Camera>();
}

void ExpectVec3Near(glm::vec3 a, glm::vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, ScreenPointsOriginateBottomLeftAndDepthIsDistanceAhead) {
    Harness h;
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, -10});
    // The Harness starts with a 1280 by 720 screen, whose centre is (640, 360). The third value is
    // the distance ahead of the camera, 10 here, not a normalised depth.
    ExpectVec3Near(centre, {640, 360, 10}, 1e-3f);
    const glm::vec3 upRight = cam->WorldToScreenPoint({1, 1, -10});
    EXPECT_GT(upRight.x, 640);
    EXPECT_GT(upRight.y, 360);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 5}).z, 0);  // behind

    const Ray r = cam->ScreenPointToRay({640, 360});
    ExpectVec3Near(r.direction, {0, 0, -1}, 1e-5f);
    // The ray starts on the near plane and not at the camera; since the camera looks along -z,
    // that is at z = -nearClipPlane.
    EXPECT_NEAR(r.origin.z, -cam->nearClipPlane, 1e-4f);
    // The top edge of the screen is half the vertical field of view up.
    const Ray top = cam->ScreenPointToRay({640, 720});
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, -top.direction.z)), cam->fieldOfView / 2, 1e-2f);
}

TEST(Camera, ScreenRaysAndWorldToScreenRoundTrip) {
    struct Case {
        glm::vec3 at, euler;
        bool ortho;
        glm::ivec2 screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false, {1280, 720}},
        {{3, -2, 8}, {20, 135, 0}, false, {1280, 720}},
        {{0, 10, 0}, {-90, 0, 30}, false, {720, 1280}},  // portrait, looking down
        {{1, 2, 3}, {10, -40, 0}, true, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.at.x << "," << c.at.y << "," << c.at.z);
        Harness h;
        // Must come before the first projection, because the aspect ratio depends on it.
        Screen::SetSize(c.screen.x, c.screen.y);
        Camera* cam = MakeCamera(c.at, c.euler);
        cam->orthographic = c.ortho;
        // Two opposite corners, the centre and one point off both axes, so that a swapped or
        // mirrored axis cannot pass unnoticed.
        for (glm::vec2 s :
             {glm::vec2(0, 0), glm::vec2(100, 600), glm::vec2(c.screen) * 0.5f, glm::vec2(c.screen)}) {
            const Ray r = cam->ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            for (float dist : {1.0f, 25.0f}) {
                const glm::vec3 p = r.GetPoint(dist);
                const glm::vec3 back = cam->WorldToScreenPoint(p);
                EXPECT_NEAR(back.x, s.x, 0.05f);
                EXPECT_NEAR(back.y, s.y, 0.05f);
                // The z of back carries the depth that ScreenToWorldPoint needs to find the same
                // point again along the ray.
                ExpectVec3Near(cam->ScreenToWorldPoint(back), p, 1e-3f);
            }
        }
    }
}

// Each change takes away the current winner, so the choice falls to the next in line: the tagged
// camera, then the highest depth, then the last one left, then none.
TEST(Camera, MainPrefersTheTaggedCameraThenTheHighestDepth) {
    Harness h;
    Camera* low = MakeCamera({}, {});
    Camera* high = MakeCamera({}, {});
    high->depth = 2;
    EXPECT_EQ(Camera::main(), high);
    Camera* tagged = MakeCamera({}, {}, "MainCamera");
    // A depth below that of both other cameras shows that the tag outweighs depth.
    tagged->depth = -5;
    EXPECT_EQ(Camera::main(), tagged);
    // An inactive object and, below, a disabled component each rule a camera out, whatever its tag
    // or depth.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), high);
    high->SetEnabled(false);
    EXPECT_EQ(Camera::main(), low);
    Destroy(low->gameObject());
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

// The view is kept between calls: each change after a projection must show in the next one.
TEST(Camera, AKeptViewFollowsThePoseTheSettingsAndTheScreen) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and reach the rig
        // through the camera's parent.
        void (*change)(Camera*);
    };
    const Case cases[] = {
        {"moved",
         [](Camera* c) {
             c->transform()->SetPosition({1, 0, 0});
         }},
        {"turned", [](Camera* c) { c->transform()->Rotate(glm::vec3(0, 10, 0)); }},
        {"parent moved",
         [](Camera* c) {
             c->transform()->parent()->SetLocalPosition({0, 2, 0});
         }},
        {"field of view", [](Camera* c) { c->fieldOfView = 40; }},
        {"clip planes", [](Camera* c) { c->nearClipPlane = 1; }},
        {"orthographic", [](Camera* c) { c->orthographic = true; }},
        {"screen", [](Camera*) { Screen::SetSize(720, 1280); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Harness h;
        SceneObject* rig = SceneObject::Create("rig");
        Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
        cam->transform()->SetParent(rig->transform());
        const glm::vec3 point{0.5f, 0.3f, -10};
        // This projection and the ray below make the camera build its view, so the change that
        // follows has something outdated to replace.
        const glm::vec3 before = cam->WorldToScreenPoint(point);
        const Ray rayBefore = cam->ScreenPointToRay({100, 200});
        k.change(cam);
        // What a camera that never projected before gives for the same pose and settings.
        Camera* fresh = MakeCamera(cam->transform()->position(), cam->transform()->eulerAngles());
        fresh->fieldOfView = cam->fieldOfView;
        fresh->nearClipPlane = cam->nearClipPlane;
        fresh->orthographic = cam->orthographic;
        // Copies the rotation itself, because going through Euler angles can lose a little
        // precision.
        fresh->transform()->SetRotation(cam->transform()->rotation());
        const glm::vec3 after = cam->WorldToScreenPoint(point);
        ExpectVec3Near(after, fresh->WorldToScreenPoint(point), 1e-3f);
        const Ray rayAfter = cam->ScreenPointToRay({100, 200});
        // Guards against a change without effect, which would let the comparisons pass for
        // nothing. Rays are included because a new near plane moves the ray's origin while the
        // projected point stays where it was.
        EXPECT_TRUE(after != before || rayAfter.origin != rayBefore.origin ||
                    rayAfter.direction != rayBefore.direction);
        ExpectVec3Near(rayAfter.origin, fresh->ScreenPointToRay({100, 200}).origin, 1e-3f);
        ExpectVec3Near(rayAfter.direction, fresh->ScreenPointToRay({100, 200}).direction, 1e-4f);
    }
}
