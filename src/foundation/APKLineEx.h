#pragma once
// The catalogue of the fifteen K-line periods (codes 11 to 25, one minute to one year),
// with the chosen period and bar style. Built once from the strings table; used on the
// GUI thread.
#include "foundation/APKLine.h"

#include <cstdint>
#include <vector>

namespace nuvela {

class APKLineEx {
public:
    static constexpr int32_t kDayPeriod = 21;

    static APKLineEx& getInstance();
    APKLineEx();  // the rows with the current strings table; day chosen, candlesticks
    APKLineEx(const APKLineEx&) = delete;  // the selection points into the rows
    APKLineEx& operator=(const APKLineEx&) = delete;

    // The first row with that period code, or none.
    const APKLine* findAPKLineByKLinePeriodType(int32_t klinePeriodType) const;

    const std::vector<APKLine>& apKLineDataSource() const { return apKLineDataSource_; }
    const APKLine* currentSelectPeriod() const { return currentSelectPeriod_; }
    void setCurrentSelectPeriod(const APKLine* period) { currentSelectPeriod_ = period; }
    int32_t currentSelectKLineType() const { return currentSelectKLineType_; }  // 1 candlesticks
    void setCurrentSelectKLineType(int32_t type) { currentSelectKLineType_ = type; }  // 2 OHLC bars

private:
    std::vector<APKLine> apKLineDataSource_;  // never changes after construction
    int32_t currentSelectKLineType_ = 1;
    const APKLine* currentSelectPeriod_ = nullptr;
};

}  // namespace nuvela
