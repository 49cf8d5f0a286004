// Writes the game's icon as a PNG (the desktop entry's picture), drawn by the game's own art code.
//   rm-app-icon rocket-mission.png 256
#include <cstdio>
#include <string>

#include "engine/backend/sdl/png_writer.h"
#include "game/scenes/app_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rm-app-icon FILE.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "rm-app-icon: SIZE must be 16..1024, not '%s'\n", argv[2]);
        return 2;
    }
    const engine::TexturePtr icon = game::scenes::MakeAppIcon(size);
    std::string error;
    if (!engine::PngWriter::Write(argv[1], icon->width, icon->height, icon->rgba.data(), false, &error)) {
        std::fprintf(stderr, "rm-app-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
