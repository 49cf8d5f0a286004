#pragma once
// The line under the win panel's title: the time of the run and how clean it was (no retries, the
// retries before it, or resumed from a checkpoint), which is what the campaign's stars count.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace game {

class WinResultLine : public engine::Component {
public:
    engine::Ref<engine::Text> result;

    // "5:07" for 307 seconds.
    static std::string Clock(float seconds);

protected:
    void OnEnable() override;
};

}  // namespace game
