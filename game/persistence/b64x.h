#pragma once
// The preference scrambler: the value's bytes XOR a cyclic key stream, as standard Base64
// (RFC 4648 alphabet, "=" padding, no line breaks). The same XOR runs both ways.
//   const std::string s = B64X::Encrypt("Save_DeathLvl", deviceId);
//   B64X::Decrypt(s, deviceId) == "Save_DeathLvl"
#include <optional>
#include <string>
#include <string_view>

namespace game {

class B64X {
public:
    // The key should be at least one byte long; an empty key leaves the bytes as they are.
    static std::string Encrypt(std::string_view value, std::string_view key);
    // The same into `out`, whose storage is reused (entries read and written after a button press).
    static void EncryptInto(std::string& out, std::string_view value, std::string_view key);
    // Empty when `value` is not Base64 or the result is not UTF-8 text; TryDecrypt tells the two apart.
    static std::string Decrypt(std::string_view value, std::string_view key);
    static std::optional<std::string> TryDecrypt(std::string_view value, std::string_view key);

    static std::string ToBase64(std::string_view bytes);
    // Strict: length a multiple of 4, padding only at the end, nothing outside the alphabet.
    static std::optional<std::string> FromBase64(std::string_view text);

private:
    static void Xor(std::string& data, std::string_view key);
};

}  // namespace game
