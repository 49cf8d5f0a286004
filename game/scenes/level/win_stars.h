#pragma once
// The win panel's rating: one star for the mission, one for flying it without resuming from a
// checkpoint, one for finishing within the par time; the earned ones shine, the others stay dim,
// and a line below says the time and whether the run was clean.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class WinStars : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Text> result;
    float parSeconds = 330;

    static int StarsFor(bool resumed, float seconds, float parSeconds);
    // "5:07" for 307 seconds.
    static std::string Clock(float seconds);

protected:
    void OnEnable() override;
};

}  // namespace game
