#pragma once
// Compile-time proof of the layer rule: in an engine module outside engine/backend/, the
// platform's and the game's types stay incomplete, however indirectly headers are included.
// A module's central source includes its umbrella header and then states it:
//   #include "engine/render/render.h"
//   RM_ENGINE_LAYER_CHECK();
#include <type_traits>

struct SDL_Rect;   // SDL (SDL_ttf and GL loaders include it too)
struct Mix_Chunk;  // SDL_mixer
namespace game {
class GameController;
class LevelScene;
}  // namespace game
namespace engine {
class SdlBackend;
class HeadlessBackend;

template <class T, class = void> struct IsCompleteType : std::false_type {};
template <class T> struct IsCompleteType<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};
}  // namespace engine

#define RM_ENGINE_LAYER_CHECK()                                                                             \
    static_assert(!::engine::IsCompleteType<SDL_Rect>::value, "SDL reached an engine module");              \
    static_assert(!::engine::IsCompleteType<Mix_Chunk>::value, "SDL_mixer reached an engine module");       \
    static_assert(!::engine::IsCompleteType<::game::GameController>::value, "the game reached the engine"); \
    static_assert(!::engine::IsCompleteType<::game::LevelScene>::value, "the game reached the engine");     \
    static_assert(!::engine::IsCompleteType<::engine::SdlBackend>::value,                                   \
                  "a backend reached an engine module");                                                    \
    static_assert(!::engine::IsCompleteType<::engine::HeadlessBackend>::value,                              \
                  "a backend reached an engine module")
