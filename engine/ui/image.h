#pragma once
// A coloured rectangle, optionally with a sprite: whole, nine-sliced by the sprite's border, or
// partly filled. A corner radius draws a procedural rounded panel (sprite or not).
//   auto* bar = obj->AddComponent<Image>();
//   bar->sprite = mySprite;                       // nullptr: a plain colour
//   bar->type = ImageType::Filled;
//   bar->fillMethod = FillMethod::Horizontal;
//   bar->fillAmount = 0.25f;                      // a quarter from the left
#include <optional>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(UiKind::Image) {}

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Shown fraction for Filled, clamped to 0..1 when drawn.
    float fillAmount = 1;
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left (of the centre).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Rounded corners, canvas units; 0 = square.
    float cornerRadius = 0;
    // Without a sprite, a whole (Simple) image can shade from its colour at the top edge to this
    // one at the bottom, straight down (a fade costs no texture).
    std::optional<glm::vec4> bottomColor;
    // Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    // A picture that points somewhere (an arrow): a right-to-left layout shows it mirrored.
    bool flipInRightToLeft = false;
};

}  // namespace engine
