#pragma once
#include <array>
#include <cstdint>

namespace nuvela {

// The hardware address of the first non-loopback interface, by name order, whose address
// is not all zeros; all zeros when there is none.
std::array<uint8_t, 6> macAddress();

}  // namespace nuvela
