#pragma once
// The sky, ambient light and fog of one stage section, applied whenever the section becomes
// active (the stage machine activates one section at a time).
//   section->AddComponent<SectionLook>()->look = SectionLook::Daylight();
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class SectionLook : public engine::Component {
public:
    struct Look {
        glm::vec3 skyTop{0.16f, 0.32f, 0.62f};
        glm::vec3 skyBottom{0.62f, 0.76f, 0.92f};
        glm::vec3 ambient{0.35f, 0.37f, 0.42f};
        bool stars = false;
        bool fog = false;
        glm::vec3 fogColor{0.5f, 0.5f, 0.5f};
        float fogStart = 0, fogEnd = 300;
    };
    Look look;

    // A clear morning over the launch pad.
    static Look Daylight();
    // Black sky with stars (orbit).
    static Look Space();

    void Apply() const;

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace game
