#include "foundation/APKLineEx.h"

#include "platform/StringsTable.h"

namespace nuvela {

namespace {

struct PeriodRow {
    int32_t code;
    int32_t hisKind;
    int32_t times;
    const char* count;     // the number in front of the unit word; nullptr for day and longer
    const char* shortName; // the short label of minute and hour periods
    const char* unitKey;   // strings-table key of the unit word
};

// The fifteen periods, in their order in the catalogue.
constexpr PeriodRow kRows[] = {
    {11, 2, 1, "1", "1", "minute"},      {12, 2, 2, "2", "2", "minutes"},     {13, 2, 3, "3", "3", "minutes"},
    {14, 3, 1, "5", "5", "minutes"},     {15, 3, 2, "10", "10", "minutes"},   {16, 3, 3, "15", "15", "minutes"},
    {17, 3, 6, "30", "30", "minutes"},   {18, 3, 12, "1", "1H", "hour"},      {19, 3, 24, "2", "2H", "hours"},
    {20, 3, 36, "3", "3H", "hours"},     {21, 4, 1, nullptr, nullptr, "day"}, {22, 4, 7, nullptr, nullptr, "week"},
    {23, 4, 30, nullptr, nullptr, "month"}, {24, 4, 90, nullptr, nullptr, "quarter"},
    {25, 4, 365, nullptr, nullptr, "year"},
};

APKLine makeRow(const PeriodRow& row) {
    const std::string unit = StringsTable::localized(row.unitKey);
    const std::string line = StringsTable::localized("timeLine");
    const std::string count = row.count ? row.count : "";
    const std::string name = count + unit;
    const std::string shortName = row.shortName ? row.shortName : unit;
    return APKLine(row.hisKind, row.times, row.code, name, shortName, name + "K" + line);
}

}  // namespace

APKLineEx& APKLineEx::getInstance() {
    static APKLineEx* catalogue = new APKLineEx;
    return *catalogue;
}

APKLineEx::APKLineEx() {
    apKLineDataSource_.reserve(std::size(kRows));
    for (const PeriodRow& row : kRows) apKLineDataSource_.push_back(makeRow(row));
    currentSelectPeriod_ = findAPKLineByKLinePeriodType(kDayPeriod);
}

const APKLine* APKLineEx::findAPKLineByKLinePeriodType(int32_t klinePeriodType) const {
    for (const APKLine& row : apKLineDataSource_) {
        if (row.klinePeriodType() == klinePeriodType) return &row;
    }
    return nullptr;
}

}  // namespace nuvela
