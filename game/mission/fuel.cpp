#include "game/mission/fuel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace game {

void Fuel::OnCreate() {
    value = defaultValue;
    if (fuelKey.empty()) return;
    const float stored = engine::Prefs::GetFloat(fuelKey, defaultValue);
    // A damaged entry (NaN or infinity) would poison every later sum; the default is safe.
    if (std::isfinite(stored))
        value = stored;
    else
        engine::Log::Warning("Fuel '" + fuelKey + "': stored value is not a number, using the default");
}

void Fuel::Save() { Store(); }

void Fuel::Reset() {
    value = defaultValue;
    Store();
}

void Fuel::OnDestroy() { Store(); }

void Fuel::Store() {
    if (fuelKey.empty()) return;  // a value without a key lives for the scene only
    engine::Prefs::SetFloat(fuelKey, value);
    engine::Prefs::Save();
}

}  // namespace game
