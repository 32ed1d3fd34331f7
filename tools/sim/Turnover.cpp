/*
 * Converts in 128-bit integers and multiplies before the single division, so the product cannot
 * overflow and rounding happens once.
 */
#include "sim/Turnover.h"

namespace nuvela {

int64_t Turnover::units(const ProductDefinition& definition, int64_t moneyRaw) {
    __int128 divisor = kYuanPerUnit;
    // With dot 1 the divisor is 100,000, so raw 50,000 at multiplier 10 gives 5 units.
    for (int d = 0; d < definition.dot; ++d) divisor *= 10;
    const __int128 yuanTimesScale = static_cast<__int128>(moneyRaw) * definition.multiplier;
    return static_cast<int64_t>(yuanTimesScale / divisor);
}

}  // namespace nuvela
