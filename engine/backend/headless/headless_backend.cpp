/*
 * Starts a run with no window: Init checks the frame step before it changes any shared state, then
 * marks the application headless and sets the screen to the requested size.
 */
#include "engine/backend/headless/headless_backend.h"

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

namespace engine {

bool HeadlessBackend::Init(const BackendDesc& desc) {
    // NaN would pass a test for <= 0, so isfinite is needed as well.
    if (!std::isfinite(desc.dt) || desc.dt <= 0) {
        Log::Error("Headless backend: the frame step must be a positive number of seconds, not " +
                   std::to_string(desc.dt));
        return false;
    }
    dt_ = desc.dt;
    Application::SetHeadless(true);
    Screen::SetSize(desc.width, desc.height);
    open_ = true;
    return true;
}

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace engine
