// Works out every sound effect's length, as rendering trims it, at build time: headless runs
// hold effects by their lengths alone and take them from this table instead of synthesising.
//   rm-effect-lengths OUT.inc
#include <cstdio>

#include "game/content/sound_effects.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.inc\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Made by rm-effect-lengths from the effects' recipes; do not edit.\n", out);
    for (const std::string& name : game::content::SoundEffectNames()) {
        const auto clip = game::content::MakeSilentSoundEffect(name);
        std::fprintf(out, "{\"%s\", %zu},\n", name.c_str(), clip->frames());
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
