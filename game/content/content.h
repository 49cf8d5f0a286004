#pragma once
// Procedural content: everything the game shows or plays that is not text is made here at
// start-up, so the repository holds no binary assets.
//   meshes   mesh_builder.h    primitives, asteroid rocks, merging with transforms and colours
//   sprites  sprite_painter.h  panels, discs, glows, bars, icons, symbol glyphs
//   sounds   sound_effects.h   the named effects ("click", "win", "hit1", ...)
//   music    music.h           "menu_1", "menu_2", "game_1", "game_2"
//   toolkit  synth.h, oscillator.h, envelope.h, one_pole_filter.h, music_composer.h, wav_writer.h
// Nothing here touches the engine's shared state, so all of it may run on a worker thread.
#include "game/content/mesh_builder.h"
#include "game/content/music.h"
#include "game/content/sound_effects.h"
#include "game/content/sprite_painter.h"
#include "game/content/synth.h"
