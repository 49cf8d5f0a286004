#pragma once
// Text placed in the 3D world (labels over objects), drawn by the renderer with the scene.
// It lies in its object's local XY plane, reading along +x with +y up, seen from +z (a camera
// with the default rotation in front of it reads it upright); the object's position is the
// anchor point of the text block.
//   auto* label = obj->AddComponent<WorldText>();
//   label->SetText("<b>ISS</b>");
//   label->characterSize = 0.5f;             // world units per line
//   label->anchor = TextAnchor::LowerCenter;
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_run_cache.h"
#include "engine/ui/ui_types.h"

namespace engine {

class WorldText : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string s);

    glm::vec4 color{1, 1, 1, 1};
    // Height of one line in world units (before the object's scale).
    float characterSize = 1;
    // Pixel size the renderer rasterises glyphs at (quality, not size).
    int fontSize = 48;
    // Which point of the text block sits at the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // Line alignment inside the block; only its horizontal part is used.
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1;
    std::string font;

    const std::vector<TextRun>& runs() const;

    // Enabled world texts on active objects, in the order they were enabled.
    static const std::vector<WorldText*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text_;
    mutable TextRunCache runs_;
};

}  // namespace engine
