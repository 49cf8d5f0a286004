// Level settings: whatever a settings file holds, every number a level reads is finite and
// within its setting's range, or the default.
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/scenes/level/level_settings.h"

// Feeds one text both to LevelSettings and to a plain JSON parse, which supplies extra keys to ask
// for. Each key is then read as float, int and string and the results are checked. The fixed names
// go in first, so the reads run even when the text is not a JSON object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    const std::string text = fuzz::Text(data, size);
    const game::LevelSettings s = game::LevelSettings::FromText(text);
    std::vector<std::string> keys = {"timeTap1",     "timeScene6",  "scoreForWin", "temperature",
                                     "followHeight", "speedScene4", "fuelTankKey"};
    // Exceptions are off and comments are allowed: broken text gives a discarded value, which
    // is_object() rejects, leaving the fixed keys alone.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_object())
        for (const auto& [key, value] : j.items()) keys.push_back(key);
    constexpr float kDefault = 1.5f;
    constexpr int kWholeDefault = 3;
    for (const std::string& key : keys) {
        const float f = s.Float(key, kDefault);
        const int n = s.Int(key, kWholeDefault);
        FUZZ_CHECK(std::isfinite(f));
        if (const auto range = game::LevelSettings::RangeOf(key)) {
            // The default passes even outside the range: for a range of 5 to 10, both 1.5 and 7
            // are accepted, while 4 fails.
            FUZZ_CHECK(f == kDefault ||
                       (f >= static_cast<float>(range->first) && f <= static_cast<float>(range->second)));
            FUZZ_CHECK(n == kWholeDefault || (n >= range->first && n <= range->second));
        }
        FUZZ_CHECK(!s.String(key, "d").empty());
    }
    return 0;
}
