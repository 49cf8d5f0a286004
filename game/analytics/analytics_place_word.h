#pragma once
// Keeps the analytics word "place" on the screen the player sees: enabling its screen sets it to
// `value`; disabling gives the word back to the screen beneath (an overlay such as the pause
// panel hands "place" back to the level) once the current click is over, unless another screen
// has taken it since.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace game {

class AnalyticsPlaceWord : public engine::Component {
public:
    static constexpr const char* kKey = "place";
    std::string value;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string beneath_;
    // Counts showings; shared with pending give-backs, which outlive a destroyed screen.
    std::shared_ptr<uint64_t> shown_ = std::make_shared<uint64_t>(0);
};

}  // namespace game
