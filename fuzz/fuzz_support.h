#pragma once
// Shared set-up of the fuzz targets: a quiet log, no data folder to write to, and a check that
// stops the run (a crash to libFuzzer and to the corpus replay alike).
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//       fuzz::Setup();
//       FUZZ_CHECK(Parse(fuzz::Text(data, size)) ...);
//   }
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Once per process. Saves go nowhere (a path under a file cannot be a folder) unless a target
// picks a folder of its own.
inline void Setup() {
    static const bool done = [] {
        engine::MainThread::MarkMainThread();
        engine::Log::SetStderrEnabled(false);
        engine::Application::SetHeadless(true);
        engine::Application::SetDeviceUniqueIdentifier("fuzz-device-0123456789abcdef");
        engine::Application::SetPersistentDataPath("/dev/null/rocket-mission");
        engine::Prefs::SetDirectory("/dev/null/rocket-mission");
        engine::Resources::SetAssetsRoot("/dev/null/assets");
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
