#pragma once
// The backend for runs without a display or sound card: nothing is drawn, and both game and real
// time advance by a fixed step per frame, so a run is deterministic and as fast as the CPU allows.
//   auto backend = CreateHeadlessBackend();
//   backend->Init({.headless = true, .dt = 1.0 / 30});
#include "engine/backend/backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    std::string_view name() const override { return "headless"; }
    // Fails (logged) only for a step that is not a positive, finite number of seconds.
    bool Init(const BackendDesc& desc) override;
    double NextFrameDelta() override { return dt_; }
    void Shutdown() override { open_ = false; }

    double dt() const { return dt_; }
    bool isOpen() const { return open_; }

private:
    double dt_ = 1.0 / 60.0;
    bool open_ = false;
};

}  // namespace engine
