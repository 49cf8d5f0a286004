#pragma once
// A button that opens the privacy policy or the terms of use from the addresses the privacy
// service holds, falling back to directUrl; with neither (or before the service has loaded)
// it raises the NoInternet notification instead.
#include <string>

#include "game/flow/abstract_button_view.h"

namespace game::GDPRWrapper {

enum class Terms : int32_t { PrivacyPolicy = 0, TermsOfUse = 1 };

class TermsButton : public AbstractButtonView {
public:
    Terms term = Terms::PrivacyPolicy;
    std::string directUrl;

    void OnButtonClicked() override;
};

}  // namespace game::GDPRWrapper
