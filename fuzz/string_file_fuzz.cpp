// The string-file reader, through the localization start-up: any app_loc text loads or is
// reported, and never costs the strings of offer_loc.
#include "fuzz/fuzz_support.h"
#include "game/localization/localizator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    using engine::Resources;
    Resources::RegisterText("package:langs.json",
                            R"({"app_lang":["EN","RU","JP"],"offer_lang":["EN","RU"]})");
    Resources::RegisterText("offer_loc",
                            "<root><body><Text><Line text=\"offerkey\"><EN>offer</EN><RU>оферта</RU></Line>"
                            "</Text></body></root>");
    Resources::RegisterText("app_loc", fuzz::Text(data, size));
    game::Localizator::Reset();
    game::Localizator::Init();
    FUZZ_CHECK(game::Localizator::IsInited());
    FUZZ_CHECK(game::Localizator::HasString("offerkey", game::Language::English));
    FUZZ_CHECK(game::Localizator::HasString("offerkey", game::Language::Russian));
    (void)game::Localizator::GetString("play");
    (void)game::Localizator::Localize("[play] [offerkey]");
    return 0;
}
