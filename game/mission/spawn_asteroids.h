#pragma once
// A second asteroid source of the separation section: 15 s after the section starts it throws
// asteroids from its spawn points in order, `delay` apart, and goes round again while the
// separation or the asteroid field runs (the stage is tested when the list wraps around).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/mission/asteroid_parameter.h"

namespace game {

class SpawnAsteroids : public engine::Component {
public:
    std::vector<std::string> asteroids;  // object template paths; each carries AsteroidNew
    float delay = 0.5f;
    std::vector<AsteroidParameter> asteroidParameter;
    static constexpr float DELAY_TIME = 15;

protected:
    void OnStart() override;

private:
    engine::Routine Spawn();
};

}  // namespace game
