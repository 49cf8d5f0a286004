#pragma once
// A special rocket: comes whole and is recoloured through its ColorCustomize.
#include <vector>

#include "game/rocket/abstract_rocket.h"

namespace game {

class ColorCustomize;

class InappRocket : public AbstractRocket {
public:
    std::vector<engine::Ref<engine::SceneObject>> rocketObjects;
    engine::Ref<ColorCustomize> colorCustomize;

    void SetActive(bool value) override;
    void SetMaterial(const engine::MaterialPtr& material) override;
};

}  // namespace game
