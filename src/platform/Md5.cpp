/*
 * Computes MD5 digests through OpenSSL's one-shot EVP call, as raw bytes or as hex text built from
 * them.
 */
#include "platform/Md5.h"

#include <openssl/evp.h>

namespace nuvela {

std::array<uint8_t, 16> md5(std::string_view bytes) {
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

std::string md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (uint8_t b : md5(bytes)) {
        // High half first, so the byte 0x3A becomes "3a".
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

}  // namespace nuvela
