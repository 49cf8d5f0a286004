#pragma once
// The consent window, built from the "GDPRWindow/GDPRWindow" template when the privacy service
// needs the player's consent. It shows the server's title, text and button captions and a
// privacy-policy link captioned in the device's language. Agreeing stores the consent and
// closes the window; disagreeing quits the game. At most one window lives at a time.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game::GDPRWrapper {

class GDPRWindow : public engine::Component {
public:
    static inline engine::Ref<GDPRWindow> Instance;

    engine::Ref<engine::Text> agree_button;
    engine::Ref<engine::Text> disagree_button;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> link;
    engine::Ref<engine::Text> text;

    void OpenURL();
    void Accept();
    void Revoked();

protected:
    void OnCreate() override;
};

}  // namespace game::GDPRWrapper
