#pragma once
// Localizes the text widget on its object: the authored text (e.g. "[play]" or "Level [level]")
// is the source, and every bracketed key is replaced by its translation whenever the localizer
// finishes initializing or the language changes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class LocalizeUIText : public engine::Component {
public:
    bool upperText = false;
    bool firstToUpper = false;
    engine::Ref<engine::Text> text;
    std::string keyToLoc;

    void Localize();
    // Makes room, while its scene is built, for the key and the text of a first localization
    // that may come later in play (an object shown later), so that one takes nothing from the heap.
    void ReserveRoom();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionId initedSub_ = 0, changedSub_ = 0;
    std::string localized_;  // handed to the text widget, so empty between localizations
};

}  // namespace game
