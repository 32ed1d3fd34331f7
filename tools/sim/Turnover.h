#pragma once
// Turnover is served in units of 10,000 yuan: a whole day of the busiest contract then
// fits the 32-bit fields of pushes and bars. Sums are kept as price units x lots ("raw")
// and converted at the edge, so bars telescope: the turnover of a bar is the difference
// of the converted day totals at its ends.
#include "sim/ProductDefinition.h"

#include <cstdint>

namespace nuvela {

class Turnover {
public:
    static constexpr int64_t kYuanPerUnit = 10'000;
    // Units of 10,000 yuan of a raw total (rounded down).
    static int64_t units(const ProductDefinition& definition, int64_t moneyRaw);
};

}  // namespace nuvela
