#pragma once
// Deterministic randomness without state: every draw is a hash of the run's seed and
// the keys that name the draw (product, day, minute, deal ...). So any part of the
// market can be rebuilt on demand, in any order, and comes out the same every time.
#include <cstdint>
#include <initializer_list>

namespace nuvela {

class SeededHash {
public:
    explicit SeededHash(uint64_t seed) : seed_(seed) {}

    uint64_t seed() const { return seed_; }
    // 64 well-mixed bits for the keys.
    uint64_t bits(std::initializer_list<uint64_t> keys) const;
    // In [0, 1).
    double uniform(std::initializer_list<uint64_t> keys) const { return unit(bits(keys)); }
    // Close to a standard normal (mean 0, variance 1), bounded by about +-3.5.
    double normal(std::initializer_list<uint64_t> keys) const { return normalFromBits(bits(keys)); }

    static double unit(uint64_t bits);
    static double normalFromBits(uint64_t bits);
    static uint64_t mix(uint64_t value);

private:
    uint64_t seed_;
};

}  // namespace nuvela
