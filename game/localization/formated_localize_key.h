#pragma once
// Shows a translated pattern with its placeholders filled from text sources, computed once at
// the first frame (a later language change does not update it).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/localization/abstract_ingoing_text.h"

namespace game {

class FormatedLocalizeKey : public engine::Component {
public:
    std::string key;
    std::vector<engine::Ref<AbstractIngoingText>> formatInputs;
    bool isUpper = false;
    std::vector<std::function<void()>> onEndInit;
    engine::Ref<engine::Text> txtLocalize;

protected:
    void OnStart() override;
};

}  // namespace game
