#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace nuvela {

std::array<uint8_t, 16> md5(std::string_view bytes);
std::string md5Hex(std::string_view bytes);  // lower-case hex, 32 characters

}  // namespace nuvela
