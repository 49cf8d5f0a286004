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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Floating-point <charconv> (libc++ 14+): shortest text that reads back as the same value, fixed
// notation unless scientific is shorter, as the standard's plain to_chars gives.
namespace rm_web {
using std::errc;
using std::from_chars_result;
using std::to_chars_result;

template <class T> T ReadBack(const char* s, char** end);
template <> inline float ReadBack<float>(const char* s, char** end) { return std::strtof(s, end); }
template <> inline double ReadBack<double>(const char* s, char** end) { return std::strtod(s, end); }

// `onlyScientific`: as to_chars with chars_format::scientific (shortest d.ddde+XX).
template <class T> to_chars_result ToChars(char* first, char* last, T value, bool onlyScientific = false) {
    char best[400] = {};
    if (!std::isfinite(value)) std::snprintf(best, sizeof best, "%g", static_cast<double>(value));
    for (int pass = onlyScientific ? 1 : 0; pass < 2 && std::isfinite(value); ++pass) {
        for (int digits = 0; digits < 330; ++digits) {
            char buf[400];
            std::snprintf(buf, sizeof buf, pass ? "%.*e" : "%.*f", digits, static_cast<double>(value));
            if (ReadBack<T>(buf, nullptr) != value) continue;
            if (!best[0] || std::strlen(buf) < std::strlen(best)) std::strcpy(best, buf);
            break;
        }
    }
    const size_t n = std::strlen(best);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, best, n);
    return {first + n, errc{}};
}

template <class T> from_chars_result FromChars(const char* first, const char* last, T& value) {
    // Same grammar as the standard's: no leading blank or '+', no hex prefix, no locale.
    if (first == last || *first == ' ' || *first == '+' || *first == '\t')
        return {first, errc::invalid_argument};
    char buf[400];
    const size_t n = std::min<size_t>(static_cast<size_t>(last - first), sizeof buf - 1);
    std::memcpy(buf, first, n);
    buf[n] = 0;
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return {first, errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T v = ReadBack<T>(buf, &end);
    if (end == buf) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buf), errc::result_out_of_range};
    value = v;
    return {first + (end - buf), errc{}};
}
}  // namespace rm_web

namespace std {

inline to_chars_result to_chars(char* first, char* last, float v) { return rm_web::ToChars(first, last, v); }
inline to_chars_result to_chars(char* first, char* last, double v) { return rm_web::ToChars(first, last, v); }
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt) {
    // Only the scientific form is used here; anything else keeps the shortest form.
    return rm_web::ToChars(first, last, v, fmt == chars_format::scientific);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v) {
    return rm_web::FromChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v) {
    return rm_web::FromChars(first, last, v);
}

}  // namespace std

// Emscripten's libc has no renameat2. A page runs one thread, so nothing can take the new name
// between the check and the rename: the no-replace flag holds as on Linux.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
inline int renameat2(int oldDir, const char* oldPath, int newDir, const char* newPath, unsigned flags) {
    struct stat st;
    if ((flags & RENAME_NOREPLACE) && ::fstatat(newDir, newPath, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(oldDir, oldPath, newDir, newPath);
}
#endif
