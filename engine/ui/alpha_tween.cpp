/*
 * Gives a tween one alpha to read and write, looking up the target component on each call.
 */
#include "engine/ui/alpha_tween.h"

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

float AlphaTween::value() const {
    if (auto* g = GetComponent<FadeGroup>()) return g->alpha;
    if (auto* i = GetComponent<Image>()) return i->color.a;
    if (auto* x = GetComponent<Text>()) return x->color.a;
    return 1;
}

void AlphaTween::SetValue(float a) {
    if (auto* g = GetComponent<FadeGroup>()) {
        g->alpha = a;
        return;
    }
    // Without a group, image and text both take the value, though value() reports the image's when
    // both exist.
    if (auto* i = GetComponent<Image>()) i->color.a = a;
    if (auto* x = GetComponent<Text>()) x->color.a = a;
}

}  // namespace engine
