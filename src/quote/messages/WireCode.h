#pragma once
// A product's code index as the quote wire carries it. The catalogue keeps a code index in
// 32 bits, but every request writes it as one 16-bit word and every answer, snapshot
// record and pushed field reads it back as one: only its low 16 bits travel. A page
// matches what it receives to its product, and keeps what it asked for to compare with the
// answer, by these 16 bits, so that a product whose code index does not fit in 16 bits is
// still recognised in its own answers and pushes.
#include <cstdint>

namespace nuvela {

constexpr int32_t wireCode(int64_t codeIndex) { return static_cast<int32_t>(codeIndex & 0xFFFF); }

}  // namespace nuvela
