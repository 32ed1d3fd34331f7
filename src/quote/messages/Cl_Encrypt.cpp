/*
 * Turns a text into decimal digits with a running 32-bit key. cl_encrypt draws the start key, puts
 * it in front as six digits and lets encrypt append three digits for each UTF-16 unit.
 */
#include "quote/messages/Cl_Encrypt.h"

#include "foundation/Utf16.h"

#include <random>

namespace nuvela {

namespace {

constexpr uint32_t kStartKeyModulus = 999999;
constexpr uint32_t kStartKeyFloor = 100000;

uint32_t randomWord() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<uint32_t>(engine());
}

std::string threeDigits(uint32_t byte) { return Cl_Encrypt::cl_intToStr(byte, 3); }

}  // namespace

uint32_t Cl_Encrypt::startKeyFromRandom(uint32_t random) {
    uint32_t key = random % kStartKeyModulus;
    // The remainder lies in 0..999998. Lifting the small ones, such as 5 to 100005, keeps the key
    // at exactly six digits without padding.
    if (key < kStartKeyFloor) key += kStartKeyFloor;
    return key;
}

std::string Cl_Encrypt::cl_encrypt(const std::string& text) {
    const uint32_t startKey = startKeyFromRandom(randomWord());
    return cl_intToStr(startKey, 6) + encrypt(text, startKey, startKey + kMultKeyOffset, kAddKey);
}

std::string Cl_Encrypt::encrypt(const std::string& text, uint32_t startKey, uint32_t multKey, uint32_t addKey) {
    std::string digits;
    uint32_t key = startKey;
    for (const char16_t unit : Utf16::fromUtf8(text)) {
        // Start key 100000 shifted right by 8 is 0x186, so "A" (0x41) gives 0xC7, written as
        // "199".
        const uint32_t byte = (static_cast<uint32_t>(unit) ^ (key >> 8)) & 0xFF;
        digits += threeDigits(byte);
        // The output byte feeds the next key, so each group of digits also depends on the units
        // before it.
        key = (byte + key) * multKey + addKey;  // unsigned: wraps modulo 2^32
    }
    return digits;
}

std::string Cl_Encrypt::cl_charToByteStr(const std::string& text) {
    std::string digits;
    for (const char16_t unit : Utf16::fromUtf8(text)) digits += threeDigits(unit);
    return digits;
}

std::string Cl_Encrypt::cl_intToStr(int64_t value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace nuvela
