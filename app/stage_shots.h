#pragma once
// A developer aid for looking at every screen: with RM_STAGE_SHOTS=DIR in a windowed run, each
// new scene and each new state of the stage machine is saved as a PNG a moment after it begins
// (DIR/NNN-scene-sSS-a.png), again a few seconds in (-b) and every 6 s after that (-c, -d, ...).
// The run then steps game time by the fixed --dt, so a slow renderer does not change what the
// autoplay does.
//   StageShots shots(dir, *backend);
//   ...after each Engine::RunFrame: shots.AfterFrame();
#include <string>

#include "engine/backend/backend.h"

class StageShots {
public:
    StageShots(std::string dir, engine::Backend& backend) : dir_(std::move(dir)), backend_(backend) {}
    void AfterFrame();

private:
    void Save(char take);

    std::string dir_;
    engine::Backend& backend_;
    std::string scene_;
    int state_ = -1;
    double since_ = 0;  // real time the current screen began
    int taken_ = 0;     // pictures of this screen so far
    int count_ = 0;
};
