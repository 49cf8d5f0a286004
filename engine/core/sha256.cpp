/*
 * Runs OpenSSL's one-shot SHA-256 and spells each digest byte as two hex characters; a failed
 * digest gives an empty string.
 */
#include "engine/core/sha256.h"

#include <openssl/evp.h>

namespace engine {

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High nibble first: 0xA3 becomes "a3".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

}  // namespace engine
