#pragma once
// The password scrambler of one trade back end: a random six-digit start key, a keyed
// byte stream over the low byte of each UTF-16 unit, three decimal digits per unit.
#include <cstdint>
#include <string>

namespace nuvela {

class Cl_Encrypt {
public:
    static constexpr uint32_t kAddKey = 31877;
    static constexpr uint32_t kMultKeyOffset = 333333;

    // Six digits of a fresh start key s (100000..999998), then encrypt(text, s, s + 333333, 31877).
    static std::string cl_encrypt(const std::string& text);
    // Three digits per UTF-16 unit of the UTF-8 text: b = (unit ^ (k >> 8)) & 0xFF, then
    // k = (b + k) * multKey + addKey modulo 2^32, k starting at startKey.
    static std::string encrypt(const std::string& text, uint32_t startKey, uint32_t multKey, uint32_t addKey);
    // Each UTF-16 unit in decimal, zero-padded to at least three digits.
    static std::string cl_charToByteStr(const std::string& text);
    // The integer in decimal, left-padded with "0" up to the width; never cut.
    static std::string cl_intToStr(int64_t value, int width);

    // The start key that a random 32-bit number gives.
    static uint32_t startKeyFromRandom(uint32_t random);
};

}  // namespace nuvela
