#include "indicators/compute/IndexKDJCompute.h"

#include "indicators/compute/SeriesFormulas.h"

namespace nuvela {

IndexKDJCompute::IndexKDJCompute(kline_index_params params)
    : IndicatorCompute(params, {"K=", "D=", "J="}, LabelGrid{5, 1, 4})
{
}

std::string IndexKDJCompute::getIndexName() const
{
    const kline_index_params& p = getIndexParams();
    return "KDJ(" + std::to_string(p.param0) + "," + std::to_string(p.param1) + ","
           + std::to_string(p.param2) + ")";
}

int32_t IndexKDJCompute::rsv(int32_t close, int32_t highest, int32_t lowest)
{
    if (highest == lowest)
        return 0;
    // Single precision throughout: it truncates a few values below the exact percentage
    // (53 of 100 gives 52), and the lines are defined by that.
    const float above = static_cast<float>(int64_t{close} - lowest);
    const float width = static_cast<float>(int64_t{highest} - lowest);
    const float quotient = above / width;
    const float percent = quotient * 100.0f;
    return truncToInt32(percent);
}

void IndexKDJCompute::recompute(const BarColumns& bars, int32_t from)
{
    const int32_t n = bars.count();
    const kline_index_params& p = getIndexParams();
    extendHHV(bars.high(), n, p.param0, highest, from);
    extendLLV(bars.low(), n, p.param0, lowest, from);
    extendEach(rsvs, n, from, [&](int32_t i) {
        return rsv(bars.close().getIntAtIndex(i), highest.getIntAtIndex(i), lowest.getIntAtIndex(i));
    });
    NSIntArray& k = line(kK);
    NSIntArray& d = line(kD);
    extendSMA(rsvs, n, p.param1, 1, k, from);
    extendSMA(k, n, p.param2, 1, d, from);
    extendEach(line(kJ), n, from, [&](int32_t i) {
        return 3 * int64_t{k.getIntAtIndex(i)} - 2 * int64_t{d.getIntAtIndex(i)};
    });
}

}  // namespace nuvela
