// The program's command line, one argument per line of the input: every argument list is
// either options within their limits or a refusal with a message.
// The reader lives in the program's own source; it is compiled here with the entry point renamed.
#define main RocketMissionMain
#include "app/main.cpp"
#undef main

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Setup();
    std::vector<std::string> args{"rocket-mission"};
    const std::string text = fuzz::Text(data, size);
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        args.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string error;
    const auto o = ParseArgs(static_cast<int>(args.size()), argv.data(), error);
    FUZZ_CHECK(o.has_value() == error.empty());
    if (!o) return 0;
    FUZZ_CHECK(o->frames >= 0);
    FUZZ_CHECK(o->dt > 0 && o->dt <= 1);
    return 0;
}
