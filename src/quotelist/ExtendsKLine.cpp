#include "quotelist/ExtendsKLine.h"

#include "foundation/APUtils.h"
#include "platform/StringsTable.h"

#include <algorithm>

namespace nuvela {

namespace {

const char* const kTitleKeys[] = {"time",      "openDisk",  "idHighPrice", "lowest",
                                  "closeDisk", "acceptVol", "idHoldVol",   "idAcceptMoney"};

constexpr int64_t kSecondsPerDay = 86400;

int64_t floorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

struct YearMonth {
    int64_t year;
    int64_t month;  // 1..12
};

// The civil date of a day count since 1970-01-01 (proleptic Gregorian), read as the
// wire clock's own calendar: no time zone enters.
YearMonth civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month};
}

YearMonth wireYearMonth(int64_t wireTime) {
    return civilFromDays(floorDiv(wireTime - APUtils::kSecondsFrom1900To1970, kSecondsPerDay));
}

// The bucket a bar belongs to: equal keys, same bar of the composed period.
int64_t bucketKey(int32_t toType, int64_t bucket, int64_t wireTime) {
    if (bucket > 0) return wireTime / bucket;
    const YearMonth date = wireYearMonth(wireTime);
    return toType == kComposeMonth ? date.year * 12 + (date.month - 1) : date.year;
}

void mergeInto(_tKLine& into, const _tKLine& bar) {
    into.time = bar.time;
    into.closePrice = bar.closePrice;
    into.holdVol = bar.holdVol;
    into.highPrice = std::max(into.highPrice, bar.highPrice);
    into.lowPrice = std::min(into.lowPrice, bar.lowPrice);
    into.acceptVol += bar.acceptVol;
    into.acceptMoney += bar.acceptMoney;
    into.avPrice = (into.avPrice + bar.avPrice) / 2;
}

}  // namespace

const std::vector<std::string>& ExtendsKLine::getKLineHeaderIdentifier() {
    static const std::vector<std::string> ids{"40", "41", "42", "43", "44", "45", "46", "47"};
    return ids;
}

std::vector<std::string> ExtendsKLine::getKLineHeaderTitle() {
    std::vector<std::string> titles;
    for (const char* key : kTitleKeys) titles.push_back(StringsTable::localized(key, ""));
    return titles;
}

TableCellModel ExtendsKLine::getKLineModelWithIdentifier(const _tKLine& bar, std::string_view identifier,
                                                        const HistoryCellContext& context) {
    if (identifier == "40") return HistoryCell::time(bar.time, HistoryCell::kMinutesPattern, context);
    if (identifier == "41") return HistoryCell::price(bar.openPrice, context);
    if (identifier == "42") return HistoryCell::price(bar.highPrice, context);
    if (identifier == "43") return HistoryCell::price(bar.lowPrice, context);
    if (identifier == "44") return HistoryCell::price(bar.closePrice, context);
    if (identifier == "45") return HistoryCell::volume(bar.acceptVol);
    if (identifier == "46") return HistoryCell::volume(bar.holdVol);
    if (identifier == "47") return HistoryCell::volume(bar.acceptMoney);
    return HistoryCell::unknown();
}

int64_t ExtendsKLine::bucketSeconds(int32_t toType) {
    switch (toType) {
        case kCompose3Minutes: return 180;
        case kCompose10Minutes: return 600;
        case kCompose15Minutes: return 900;
        case kCompose30Minutes: return 1800;
        case kCompose60Minutes: return 3600;
        case kCompose120Minutes: return 7200;
        case kCompose180Minutes: return 10800;
        case kComposeWeek: return 7 * kSecondsPerDay;
        default: return 0;
    }
}

std::vector<TKLine> ExtendsKLine::composeKLine(int32_t /*baseHisKind*/, int32_t toType,
                                               const std::vector<TKLine>& dataSource) {
    if (dataSource.empty() || toType < kCompose3Minutes || toType > kComposeYear) return dataSource;
    const int64_t bucket = bucketSeconds(toType);

    std::vector<TKLine> result;
    result.reserve(dataSource.size());
    _tKLine current = dataSource.front()._data();
    int64_t currentKey = bucketKey(toType, bucket, current.time);
    for (std::size_t i = 1; i < dataSource.size(); ++i) {
        const _tKLine& bar = dataSource[i]._data();
        const int64_t key = bucketKey(toType, bucket, bar.time);
        if (key == currentKey) {
            mergeInto(current, bar);
            continue;
        }
        result.emplace_back(current);
        current = bar;
        currentKey = key;
    }
    result.emplace_back(current);
    return result;
}

}  // namespace nuvela
