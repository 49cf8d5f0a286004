// Included ahead of every source of the browser build (-include): the pieces of the C++20 library
// the engine uses that Emscripten's libc++ 13 lacks. The native build never sees this file.
#pragma once
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

// Floating-point <charconv> (libc++ 14+): shortest text that reads back as the same float, fixed
// notation unless scientific is shorter, as the standard's plain to_chars(float) gives.
inline to_chars_result to_chars(char* first, char* last, float value) {
    char best[64] = {};
    if (!std::isfinite(value)) std::snprintf(best, sizeof best, "%g", static_cast<double>(value));
    for (int pass = 0; pass < 2 && std::isfinite(value); ++pass) {
        for (int digits = 0; digits < 48; ++digits) {
            char buf[64];
            std::snprintf(buf, sizeof buf, pass ? "%.*e" : "%.*f", digits, static_cast<double>(value));
            if (std::strtof(buf, nullptr) != value) continue;
            if (!best[0] || std::strlen(buf) < std::strlen(best)) std::strcpy(best, buf);
            break;
        }
    }
    const size_t n = std::strlen(best);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, best, n);
    return {first + n, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    // Same grammar as the standard's: no leading space or '+', no hex prefix.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t') return {first, errc::invalid_argument};
    char buf[128];
    const size_t n = std::min<size_t>(static_cast<size_t>(last - first), sizeof buf - 1);
    std::memcpy(buf, first, n);
    buf[n] = 0;
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buf), errc::result_out_of_range};
    value = v;
    return {first + (end - buf), errc{}};
}

}  // namespace std
