/*
 * Looks an effect up by name in a table fixed at compile time and returns a clip that carries a
 * length but no sound. A null result tells the caller to synthesise the effect instead.
 */
#include "game/content/effect_lengths.h"

#include <cstddef>
#include <string>

#include "game/content/sound_effects.h"
#include "game/content/synth.h"

namespace game::content {
namespace {

struct BuiltLength {
    const char* name;
    size_t frames;
};

#if defined(RM_EFFECT_LENGTHS)
constexpr BuiltLength kBuilt[] = {
#include RM_EFFECT_LENGTHS
};
#else
constexpr BuiltLength kBuilt[] = {{"", 0}};  // none: every effect is synthesised at run time
#endif

}  // namespace

engine::AudioClipPtr BuiltSilentSoundEffect(std::string_view name) {
    for (const BuiltLength& b : kBuilt) {
        if (name.empty() || name != b.name) continue;
        auto clip = MakeClip(std::string(name), kSoundSampleRate, {});
        // The clip is made with an empty sample list, so its length has to be given separately as
        // a frame count.
        clip->silentFrames = b.frames;
        return clip;
    }
    return nullptr;
}

}  // namespace game::content
