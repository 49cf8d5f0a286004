#pragma once
// What a screen wants of the bottom banner: enabling the screen's manager sets the wanted
// visibility, disabling it gives back the value it found. No banner SDK exists here; each
// change is recorded in `requests` and BannerVisible() is the hook a real banner would use.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

enum class BottomBannerOnEnable : int32_t { Show = 0, Hide = 1 };

class BottomBannerManager : public engine::Component {
public:
    BottomBannerOnEnable bottomBannerOnEnable = BottomBannerOnEnable::Hide;
    std::string bottomBannerKey = "present_standard_banner";
    static inline bool currentActivity = true;
    bool previousActivity = true;

    // Every change of currentActivity in this run: the screen's object name and the value.
    struct Request {
        std::string screen;
        bool visible;
    };
    static inline std::vector<Request> requests;

    void ActivateBottomBanner(bool status);
    void ReturnBottomBanner();
    virtual void BannerVisible() {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
