#pragma once
// A straightforward second implementation of the series formulas and of the indicators'
// lines, kept as the yardstick for the optimised ones: plain loops, the '/' operator,
// every window scanned afresh, every bar field copied out per indicator. The randomized
// comparisons check that the library gives exactly these results.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "indicators/compute/IndicatorBar.h"
#include "indicators/compute/IndicatorCompute.h"
#include "indicators/compute/NSIntArray.h"

namespace nuvela::reference {

void extendMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output,
               int32_t from);
void extendHHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendLLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);
void extendREF(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output, int32_t from);

// The appending forms: the results go behind what output holds.
void appendSTD(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
void appendEMA(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
void appendSMA(const NSIntArray& input, int32_t n, int32_t N, int32_t M, NSIntArray& output);
void appendHHV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);
void appendLLV(const NSIntArray& input, int32_t n, int32_t N, NSIntArray& output);

// The lines of the named indicator ("AV", "BBI", "BBIBOLL", "BIAS", "BOLL", "CDP", "DMA",
// "DMI", "ENV", "KDJ", "MACD", "MIKE", "MKL", "PBX") over bars, in drawing order.
std::vector<std::vector<int32_t>> indicatorLines(const std::string& name,
                                                 const kline_index_params& params,
                                                 std::span<const IndicatorBar> bars);

// The price pane's averages of the closes over each period: the bar's own close for the
// first period-1 bars, then the mean of the last `period` closes.
std::vector<std::vector<int32_t>> priceAverages(std::span<const int32_t> periods,
                                                std::span<const IndicatorBar> bars);

}  // namespace nuvela::reference
