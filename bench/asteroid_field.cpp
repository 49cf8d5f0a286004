// Asteroid field: N kinematic asteroids fall past a kinematic craft that swings left and right;
// the engine's physics finds the craft-asteroid overlaps and a contact puts the asteroid back
// on top. Game logic and physics run in the fixed step, one per frame.
//   bench_asteroid_field [N=300] [F=3600] [--log]
// Prints `frames=F bodies=N contacts=C wall_ms=W`, W being the wall time of the F frames only;
// --log first prints `C <frame> <asteroid>` per contact.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

constexpr int kAsteroidLayer = 8;
constexpr float kTop = 50;
constexpr float kBottom = -1;

struct Tally {
    long contacts = 0;
    long frame = 0;
    bool log = false;
    std::vector<std::pair<long, int>> lines;
};
Tally tally;

class Craft : public Component {
protected:
    void OnFixedUpdate() override {
        t_ += Time::fixedDeltaTime();
        transform()->SetPosition({static_cast<float>(3 * std::sin(t_)), 0, 0});
    }

private:
    double t_ = 0;  // kept in double: the swing must not drift with the sum of float steps
};

class Asteroid : public Component {
public:
    int index = 0;
    float speed = 0;

protected:
    void OnStart() override { step_ = speed * Time::fixedDeltaTime(); }

    // Step toward y = -1; an asteroid that arrives starts again at the top.
    void OnFixedUpdate() override {
        glm::vec3 p = transform()->localPosition();
        // The arrival test in double: y + 1 in float would round away small remainders.
        p.y = static_cast<double>(p.y) + 1.0 <= step_ ? kBottom : p.y - step_;
        if (p.y <= kBottom) p.y = kTop;
        transform()->SetLocalPosition(p);
    }

    void OnContact(const Collision&) override {
        ++tally.contacts;
        if (tally.log) tally.lines.emplace_back(tally.frame, index);
        glm::vec3 p = transform()->localPosition();
        p.y = kTop;
        transform()->SetLocalPosition(p);
    }

private:
    float step_ = 0;
};

void BuildField(int n) {
    BuildScope build;
    Physics::IgnoreLayerCollision(kAsteroidLayer, kAsteroidLayer);
    SceneObject* craft = SceneObject::Create("Craft");
    craft->SetTag("Player");
    craft->AddComponent<BoxCollider>();
    craft->AddComponent<Rigidbody>()->SetIsKinematic(true);
    craft->AddComponent<Craft>();
    for (int i = 0; i < n; ++i) {
        SceneObject* obj = SceneObject::Create("Asteroid");
        obj->SetLayer(kAsteroidLayer);
        obj->transform()->SetPosition({static_cast<float>((i * 37) % 7 - 3), 5 + ((i * 13) % 97) * 0.5f, 0});
        obj->AddComponent<SphereCollider>()->SetRadius(0.5f);
        obj->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* a = obj->AddComponent<Asteroid>();
        a->index = i;
        a->speed = 2 + (i % 10) * 0.5f;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pos;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--log") == 0)
            tally.log = true;
        else
            pos.emplace_back(argv[i]);
    }
    const int n = pos.size() > 0 ? std::atoi(pos[0].c_str()) : 300;
    const int frames = pos.size() > 1 ? std::atoi(pos[1].c_str()) : 3600;
    if (n < 0 || frames < 0) {
        std::fprintf(stderr, "usage: bench_asteroid_field [N] [F] [--log]\n");
        return 2;
    }

    Application::SetHeadless(true);
    Log::SetStderrEnabled(false);
    const float dt = 1.0f / 60.0f;
    Time::SetFixedDeltaTime(dt);
    BuildField(n);

    const auto start = std::chrono::steady_clock::now();
    for (int k = 1; k <= frames; ++k) {
        tally.frame = k;
        Engine::RunFrame(dt);  // exactly one fixed step: logic, then physics and its contacts
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    for (const auto& [frame, i] : tally.lines) std::printf("C %ld %d\n", frame, i);
    std::printf("frames=%d bodies=%d contacts=%ld wall_ms=%.3f\n", frames, n, tally.contacts, ms);
    return 0;
}
