#pragma once
// Steps the display language through the game's languages; every localized label follows at
// once. The label shows each language by its own name (the "language_name" text).
//   choice->label = nameText;  nextButton->onClick += [choice] { choice->Next(); };
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

class LanguageChoice : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void Next() { Step(1); }
    void Previous() { Step(-1); }
    // The languages offered, in the order of the language list.
    static std::vector<engine::SystemLanguage> Offered();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Step(int delta);
    void Refresh();
    engine::SubscriptionId changedSub_ = 0, initedSub_ = 0;
};

}  // namespace game
