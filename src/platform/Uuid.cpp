/*
 * Builds random version 4 UUIDs by drawing 16 bytes from a per-thread generator, fixing the
 * version and variant bits, and printing them as hex.
 */
#include "platform/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace nuvela {

namespace {

std::mt19937_64& generator() {
    // One generator per thread: no lock, and each is seeded from the system's entropy.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

}  // namespace

std::string makeUuidV4() {
    std::array<uint8_t, 16> bytes{};
    auto& engine = generator();
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        uint64_t word = engine();
        // Takes the lowest byte first; two 64-bit words fill the 16 bytes.
        for (std::size_t k = 0; k < 8; ++k, word >>= 8) bytes[i + k] = uint8_t(word);
    }
    // The low four bits stay random: 0xAB becomes 0x4B.
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Gives groups of 8-4-4-4-12 digits, 36 characters with the hyphens.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

}  // namespace nuvela
