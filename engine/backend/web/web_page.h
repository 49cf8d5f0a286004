#pragma once
// The browser build's ties to its page (engine/backend/web, built by scripts/web only): the frame
// loop the browser drives, preferences kept in the browser's storage, addresses opened in a tab.
//   web::InstallPageServices();
//   web::RunFrameLoop([run] { return Step(*run); }, [run] { return Finish(*run); });
#include <functional>

namespace engine::web {

// URLs open in a new tab; each preference save is flushed to IndexedDB (web_pre.js mounts it
// over the data folder and reads it back before main starts).
void InstallPageServices();
// The canvas size in device pixels, for the first window size.
void PageSize(int& width, int& height);
// Calls step once per browser frame until it returns false, then done once, whose exit code the
// page reads as Module.rmExitCode. Returns at once: what step and done use must be on the heap.
void RunFrameLoop(std::function<bool()> step, std::function<int()> done);

}  // namespace engine::web
