/*
 * Keeps a list of live lights in creation order: the constructor appends, the destructor erases,
 * and allLights() copies out the active ones.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/render/render_hooks.h"

namespace engine {

std::vector<Light*>& Light::Registry() {
    // Allocated once and never freed, so a light destroyed during static teardown can still erase
    // itself.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}

Light::Light() {
    Registry().push_back(this);
    RenderHooks::Ensure();
}

Light::~Light() { std::erase(Registry(), this); }

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (Light* l : Registry())
        if (l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

}  // namespace engine
