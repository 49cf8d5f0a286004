/*
 * Switches its listed parts together and passes a colour material on to colorCustomize; without
 * one, recolouring does nothing.
 */
#include "game/rocket/inapp_rocket.h"

#include "game/rocket/color_customize.h"

namespace game {

void InappRocket::SetActive(bool value) {
    for (auto& part : rocketObjects)
        if (part) part->SetActive(value);
}

void InappRocket::SetMaterial(const engine::MaterialPtr& material) {
    if (colorCustomize) colorCustomize->SetMaterial(material);
}

}  // namespace game
