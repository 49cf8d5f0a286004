// The language list of the package (langs.json): any text initialises localization or is
// reported, and the languages it yields are among those the game knows.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "game/localization/localizator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    using engine::Resources;
    using game::Localizator;
    Resources::RegisterText("package:langs.json", fuzz::Text(data, size));
    Resources::RegisterText("app_loc",
                            "<root><body><Text><Line text=\"go\"><EN>Go</EN><RU>Поехали!</RU><JA>ゴー</JA>"
                            "<US>Go!</US></Line></Text></body></root>");
    Resources::RegisterText("offer_loc", "<root><body><Text/></body></root>");
    Localizator::Reset();
    Localizator::Init();
    const auto& known = Localizator::KnownLanguages();
    for (game::Language l : Localizator::Languages())
        FUZZ_CHECK(std::find(known.begin(), known.end(), l) != known.end());
    if (Localizator::IsInited() && Localizator::DefLangLoaded()) {
        const game::Language current = Localizator::CurrentLanguage();
        FUZZ_CHECK(std::find(Localizator::Languages().begin(), Localizator::Languages().end(), current) !=
                   Localizator::Languages().end());
    }
    (void)Localizator::GetString("go");
    return 0;
}
