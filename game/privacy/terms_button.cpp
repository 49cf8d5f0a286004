/*
 * A click picks an address by term, replaces a blank one with directUrl, and opens the result only
 * if it is not blank.
 */
#include "game/privacy/terms_button.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "game/ads/notification.h"
#include "game/privacy/policy.h"

namespace game::GDPRWrapper {
namespace {
// An empty string counts as blank, since all_of is true for an empty range. Taking unsigned char
// matters: isspace is undefined for negative values.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void TermsButton::OnButtonClicked() {
    if (!Policy::isInit) {
        Notification::ShowNotification.Raise(NotificationType::NoInternet);
        return;
    }
    std::string url;
    switch (term) {
        case Terms::TermsOfUse: url = Policy::GetTosUrl(); break;
        case Terms::PrivacyPolicy: url = Policy::GetPrivacyUrl(); break;
    }
    if (IsBlank(url)) url = directUrl;
    if (IsBlank(url)) {
        Notification::ShowNotification.Raise(NotificationType::NoInternet);
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace game::GDPRWrapper
