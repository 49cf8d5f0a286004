#pragma once
// Components that only touch the analytics word store:
//   ButtonSetAnalyticsKey     a click of its Button sets `key` to `value`
//   SessionCountKeySetter     each enabling counts a launch under "countSession" and sets `key`
//                             to the count (on an object enabled once per launch)
//   CrossClickedAnalyticsKey  holds a key and a value for the promotions layer; does nothing itself
#include <string>

#include "engine/core/component.h"
#include "game/flow/abstract_button_view.h"

namespace game {

class ButtonSetAnalyticsKey : public AbstractButtonView {
public:
    std::string key;
    std::string value;

protected:
    void OnButtonClicked() override;
};

class SessionCountKeySetter : public engine::Component {
public:
    static constexpr const char* SESSION_COUNT_KEY = "countSession";
    std::string key;

protected:
    void OnEnable() override;
};

class CrossClickedAnalyticsKey : public engine::Component {
public:
    std::string key;
    std::string value;
};

}  // namespace game
