#include "sim/SeededHash.h"

#include <cmath>

namespace nuvela {

uint64_t SeededHash::mix(uint64_t value) {
    // The finaliser of splitmix64: every input bit affects every output bit.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

uint64_t SeededHash::bits(std::initializer_list<uint64_t> keys) const {
    uint64_t state = mix(seed_);
    for (const uint64_t key : keys) state = mix(state ^ mix(key + 0x632BE59BD9B4E019ull));
    return state;
}

double SeededHash::unit(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

double SeededHash::normalFromBits(uint64_t bits) {
    // The sum of four uniforms (16 bits each), centred and scaled to variance 1: cheap,
    // smooth enough for prices, and without the long tails that would need clamping.
    double sum = 0.0;
    for (int part = 0; part < 4; ++part) sum += static_cast<double>((bits >> (16 * part)) & 0xFFFF) / 65536.0;
    return (sum - 2.0) * std::sqrt(3.0);
}

}  // namespace nuvela
