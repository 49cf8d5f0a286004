#pragma once
// Procedural UI pictures: panels, discs, glows, bars, icons and the symbol glyphs of the
// symbol-matching task. Shapes are drawn from signed distances with one-pixel anti-aliased edges.
// Icons and symbols are white on transparent (tint them with the image colour); colour channels
// stay white under transparent pixels so filtering leaves no dark fringe.
//
//   auto panel = content::MakeRoundedRect(64, 64, 16);   // nine-slice borders of 16 px
//   auto gear = content::MakeIcon(content::IconKind::Gear, 96);
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace game::content {

enum class IconKind {
    Play,
    Pause,
    Gear,
    Home,
    Restart,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Close,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Hand,
    Lock,
    Star,
    Check,
    Thermometer,
};
constexpr int kIconKindCount = static_cast<int>(IconKind::Thermometer) + 1;

enum class SymbolKind { Circle, Triangle, Square, Star, Diamond, Cross, Heart, Moon, Club, Lightning };
constexpr int kSymbolKindCount = static_cast<int>(SymbolKind::Lightning) + 1;

// "icon_play", "icon_sound_off", ...; "symbol_circle", "symbol_moon", ...
std::string IconName(IconKind kind);
std::string SymbolName(SymbolKind kind);

// A filled rounded rectangle, or only its frame when `outline` > 0. The nine-slice borders cover
// the corners. Sizes are clamped to at least 1 px and the radius to half the shorter side.
engine::SpritePtr MakeRoundedRect(int width, int height, int radius, int outline = 0);
engine::SpritePtr MakeCircle(int diameter);
engine::SpritePtr MakeRing(int diameter, int thickness);
// A soft round glow for additive particles: full at the centre, fading to nothing at the rim.
engine::SpritePtr MakeGlowDot(int diameter);
// A rounded bar filled with a colour gradient, left to right (or bottom to top when vertical).
engine::SpritePtr MakeGradientBar(int width, int height, glm::vec4 from, glm::vec4 to, int radius = 0,
                                  bool vertical = false);
// Diagonal stripes, white on clear (tint with the image colour): the mark of a danger zone.
engine::SpritePtr MakeHatch(int width, int height, float period = 12);
engine::SpritePtr MakeIcon(IconKind kind, int size = 128);
engine::SpritePtr MakeSymbol(SymbolKind kind, int size = 128);
std::vector<engine::SpritePtr> MakeIcons(int size = 128);
std::vector<engine::SpritePtr> MakeSymbols(int size = 128);

}  // namespace game::content
