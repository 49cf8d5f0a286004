// The --input script reader: any text is a script or a line-numbered refusal, and every event
// of a script has a time, a place and a finger that the input layer can take.
#include <cmath>

#include "engine/backend/headless/scripted_input.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::string error;
    const auto script = engine::ScriptedInput::Parse(fuzz::Text(data, size), &error);
    FUZZ_CHECK(script.has_value() == error.empty());
    FUZZ_CHECK(script || error.rfind("line ", 0) == 0);
    if (!script) return 0;
    double last = 0;
    for (const auto& e : script->events()) {
        FUZZ_CHECK(std::isfinite(e.time) && e.time >= last);
        FUZZ_CHECK(std::isfinite(e.pos.x) && std::isfinite(e.pos.y));
        FUZZ_CHECK(e.finger >= 0);
        last = e.time;
    }
    return 0;
}
