/*
 * Turns text into Base64 after xoring it with a repeating key, and back. Encryption does both
 * steps in one pass over the input; decryption decodes first, then runs Xor over the whole buffer
 * and accepts only UTF-8. Both directions start at key byte 0, which is what makes them cancel
 * out. ToBase64 and FromBase64 are the plain codec without a key, and no state is kept between
 * calls.
 */
#include "game/persistence/b64x.h"

#include "game/persistence/utf8_text.h"

namespace game {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

void B64X::Xor(std::string& data, std::string_view key) {
    if (key.empty()) return;
    for (size_t i = 0, j = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(data[i] ^ key[j]);
        if (++j == key.size()) j = 0;
    }
}

std::string B64X::Encrypt(std::string_view value, std::string_view key) {
    std::string out;
    EncryptInto(out, value, key);
    return out;
}

// `out` is cleared before the input is read, so neither `value` nor `key` may view its storage.
void B64X::EncryptInto(std::string& out, std::string_view value, std::string_view key) {
    out.clear();
    // Four characters for each started group of three: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((value.size() + 2) / 3 * 4);
    // Each byte xored as it is read, key bytes in turn, so no copy of the value is made.
    size_t j = 0;
    // Advances the key on each call, so it must run once per byte, in ascending order; that is why
    // each call stands in its own statement.
    const auto next = [&](size_t i) -> uint32_t {
        uint8_t b = static_cast<uint8_t>(value[i]);
        if (!key.empty()) {
            b ^= static_cast<uint8_t>(key[j]);
            if (++j == key.size()) j = 0;
        }
        return b;
    };
    size_t i = 0;
    for (; i + 3 <= value.size(); i += 3) {
        uint32_t n = next(i) << 16;
        n |= next(i + 1) << 8;
        n |= next(i + 2);
        // Without a key, "Man" is 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = value.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "="; the missing low
        // bits are zero.
        uint32_t n = next(i) << 16;
        if (rest == 2) n |= next(i + 1) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
}

std::optional<std::string> B64X::TryDecrypt(std::string_view value, std::string_view key) {
    std::optional<std::string> data = FromBase64(value);
    if (!data) return std::nullopt;
    Xor(*data, key);
    if (!Utf8Text::IsValid(*data)) return std::nullopt;
    return data;
}

std::string B64X::Decrypt(std::string_view value, std::string_view key) {
    return TryDecrypt(value, key).value_or(std::string());
}

std::string B64X::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Through uint8_t first: a negative char would spread its sign bits over the other bytes.
        const uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> B64X::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    // Looks only at the last two characters; a "=" anywhere else reaches SextetOf and is refused.
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t used = last ? 4 - pad : 4;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            int v = 0;
            if (k < used) {
                v = SextetOf(text[i + k]);
                if (v < 0) return std::nullopt;
            }
            n = n << 6 | static_cast<uint32_t>(v);
        }
        out += static_cast<char>(n >> 16 & 0xFF);
        // "TQ==" uses two characters, 12 bits, and yields the one byte 0x4D; three characters
        // yield two bytes.
        if (used > 2) out += static_cast<char>(n >> 8 & 0xFF);
        if (used > 3) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

}  // namespace game
