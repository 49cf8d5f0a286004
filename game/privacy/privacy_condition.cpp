/*
 * Reports ready once Policy::isInit is set, or while neither Installed() nor policy indicates a
 * service.
 */
#include "game/privacy/privacy_condition.h"

#include "game/privacy/add_wrapper_object.h"
#include "game/privacy/policy.h"

namespace game::GDPRWrapper {

bool PrivacyCondition::IsInited() {
    return Policy::isInit || (!AddWrapperObject::Installed() && !AddWrapperObject::policy);
}

}  // namespace game::GDPRWrapper
