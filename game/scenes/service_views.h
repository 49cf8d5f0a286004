#pragma once
// The service objects the scenes carry: the privacy templates ("GDPRWrapper", the consent
// window "GDPRWindow/GDPRWindow"), the notification views, the blocking overlay and, in editor
// builds, the banner placeholder strip.
//   RegisterServiceTemplates();                  // with the scenes
//   MakeNotificationViews();  EnsureBlockOverlay(2);   // in a scene builder
namespace game::scenes {

void RegisterServiceTemplates();
// A canvas with the no-internet toast and the loading indicator, part of the current scene.
void MakeNotificationViews();
// The blocking overlay, kept across scenes so that it covers a reload; made once.
void EnsureBlockOverlay(float duration);
// The banner strip of editor builds, kept across scenes; made once, nothing in other builds.
void EnsureBannerPlaceholder();

}  // namespace game::scenes
