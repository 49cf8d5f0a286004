#pragma once
// The assembled rocket: its parts are shown and hidden together; it keeps its own materials.
#include <vector>

#include "game/rocket/abstract_rocket.h"

namespace game {

class DefaultRocket : public AbstractRocket {
public:
    std::vector<engine::Ref<engine::SceneObject>> rocketObject;

    void SetActive(bool value) override;
    // The assembled rocket is not recoloured.
    void SetMaterial(const engine::MaterialPtr& material) override {}
};

}  // namespace game
