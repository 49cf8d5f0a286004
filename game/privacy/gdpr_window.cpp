/*
 * Fills the consent window from Policy's static fields and carries the player's choice back to
 * them. Policy::ApplyAnswer assigns those texts before it instantiates the window, because
 * OnCreate reads them just once.
 */
#include "game/privacy/gdpr_window.h"

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/privacy/policy.h"
#include "game/privacy/privacy_language.h"

namespace game::GDPRWrapper {

void GDPRWindow::OnCreate() {
    // A window already pending destruction does not count as live, so a new one may take its
    // place.
    if (GDPRWindow* live = Instance.Get(); live && live != this && !live->IsPendingDestroy()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (link) link->SetText(PrivacyLanguage::LinkCaption(engine::Application::systemLanguage()));
    if (agree_button) agree_button->SetText(Policy::agree_button);
    if (disagree_button) disagree_button->SetText(Policy::disagree_button);
    if (title) title->SetText(Policy::title);
    if (text) text->SetText(Policy::start_text);
}

void GDPRWindow::OpenURL() { engine::Application::OpenURL(Policy::privacy_url); }

void GDPRWindow::Accept() {
    engine::Prefs::SetString(Policy::kAcceptedKey, "true");
    engine::Prefs::Save();
    // The stored consent and both flags are updated before EndAccepted, so handlers of Accepted
    // and Completed already see the new state.
    Policy::isBasePolicyAccepted = true;
    Policy::isBasePolicyRequired = false;
    Policy::EndAccepted("base");
    engine::Destroy(gameObject());
}

void GDPRWindow::Revoked() { engine::Application::Quit(); }

}  // namespace game::GDPRWrapper
