#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/localization/ingoing_text_assets.h"

namespace game {

// Puts a data-asset text source on the widget each time it is enabled.
class ComponentIngoingText : public engine::Component {
public:
    std::shared_ptr<const data::AbstractIngoingText> ingoingText;
    engine::Ref<engine::Text> text;

protected:
    void OnCreate() override { text = GetComponent<engine::Text>(); }
    void OnEnable() override;
};

}  // namespace game
