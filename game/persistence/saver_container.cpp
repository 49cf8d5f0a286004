/*
 * Runs each registered saver's load, save or clear step, and ties loading and saving to the
 * component's life. The three public steps let an exception through to their caller, while the
 * hooks go through RunFromHook, which logs it. OnAppQuit and OnDisable share savedForQuit_, so
 * whichever comes second at the end of a run does not save again.
 */
#include "game/persistence/saver_container.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace game {

void SaverContainer::LoadAll() {
    ForEachSaver([](SaverController& s) { s.Load(); });
}

void SaverContainer::SaveAll() {
    ForEachSaver([](SaverController& s) { s.Save(); });
}

void SaverContainer::ClearSave() {
    ForEachSaver([](SaverController& s) { s.Clear(); });
}

void SaverContainer::RunFromHook(void (SaverContainer::*step)(), const char* what) {
    try {
        (this->*step)();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SaverContainer on \"") + name() + "\": " + what +
                           " stopped: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("SaverContainer on \"") + name() + "\": " + what +
                           " stopped by an exception");
    }
}

void SaverContainer::OnCreate() { RunFromHook(&SaverContainer::LoadAll, "loading the savers"); }

void SaverContainer::OnDisable() {
    if (!savedForQuit_) RunFromHook(&SaverContainer::SaveAll, "saving the savers");
}

void SaverContainer::OnAppQuit() {
    if (!isActiveAndEnabled() || savedForQuit_) return;
    // Set before saving starts, so OnDisable stays quiet even when an exception cuts this pass
    // short.
    savedForQuit_ = true;
    RunFromHook(&SaverContainer::SaveAll, "saving the savers at quit");
}

}  // namespace game
