/*
 * Divides a price range into equal whole steps, one per row that fits the height.
 */
#include "panels/record/PriceLadder.h"

#include <cmath>

namespace nuvela {

std::optional<PriceLadder> PriceLadder::make(int64_t highest, int64_t lowest, double height, double rowHeight) {
    // The negated comparisons also refuse NaN.
    if (!(rowHeight > 0.0) || !(height >= rowHeight) || highest < lowest) return std::nullopt;
    const double fit = std::floor(height / rowHeight);
    if (!(fit >= 1.0) || fit > 1e6) return std::nullopt;  // a height no screen has
    const auto rows = static_cast<int64_t>(fit);
    const int64_t range = highest - lowest;
    // Rounded up so the range fits: 10 over 4 rows gives step 3, placing the lowest price 3.33
    // rows down.
    int64_t step = range / rows + (range % rows != 0 ? 1 : 0);
    if (step == 0) step = 1;
    return PriceLadder(highest, rows, step);
}

double PriceLadder::rowsBelowTop(int64_t price) const {
    return static_cast<double>(mHighest - price) / static_cast<double>(mStep);
}

}  // namespace nuvela
