/*
 * Supplies the K-line table's columns and cells, and composes longer bars from base bars. For
 * composing, the period asked is turned into a bucket rule, the records are unwrapped to plain
 * structs, BarComposer groups them, and the results are wrapped again. Periods of fixed length are
 * given in seconds, while month and year have calendar rules of their own.
 */
#include "quotelist/ExtendsKLine.h"

#include "charts/record/BarComposer.h"
#include "platform/StringsTable.h"

namespace nuvela {

namespace {

// In the order of the ids "40" to "47"; titles and ids are paired by position alone.
const char* const kBarTitleKeys[] = {"time",      "openDisk",  "idHighPrice", "lowest",
                                  "closeDisk", "acceptVol", "idHoldVol",   "idAcceptMoney"};

constexpr int64_t kSecondsPerDay = 86400;

// Months and years differ in length, so no number of seconds can describe them; they must be
// caught before the default, where bucketSeconds would give 0.
BarBucketRule ruleOf(int32_t toType) {
    switch (toType) {
        case kComposeMonth: return BarBucketRule::month();
        case kComposeYear: return BarBucketRule::year();
        default: return BarBucketRule::seconds(ExtendsKLine::bucketSeconds(toType));
    }
}

}  // namespace

const std::vector<std::string>& ExtendsKLine::getKLineHeaderIdentifier() {
    static const std::vector<std::string> ids{"40", "41", "42", "43", "44", "45", "46", "47"};
    return ids;
}

std::vector<std::string> ExtendsKLine::getKLineHeaderTitle() {
    std::vector<std::string> titles;
    for (const char* key : kBarTitleKeys) titles.push_back(StringsTable::localized(key, ""));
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
    // The turnover goes through the volume formatter, which takes no context, so the product's
    // price decimals are not applied to it.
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
        // A week is 604800 seconds, counted in calendar days and not in trading days.
        case kComposeWeek: return 7 * kSecondsPerDay;
        // Zero means that the type has no fixed length, as with month and year.
        default: return 0;
    }
}

std::vector<TKLine> ExtendsKLine::composeKLine(int32_t /*baseHisKind*/, int32_t toType,
                                               const std::vector<TKLine>& dataSource) {
    // Types outside the composed range return the base bars unchanged, so a period the server
    // keeps can pass through here too. The test relies on the kCompose constants running without
    // gaps from three minutes to year: a new one must lie between them and get its length or rule
    // above.
    if (dataSource.empty() || toType < kCompose3Minutes || toType > kComposeYear) return dataSource;
    std::vector<_tKLine> bars;
    bars.reserve(dataSource.size());
    for (const TKLine& record : dataSource) bars.push_back(record._data());
    const BarComposer composer(ruleOf(toType), BarComposer::BarTime::LastMember);
    std::vector<TKLine> result;
    for (const _tKLine& bar : composer.compose(bars)) result.emplace_back(bar);
    return result;
}

}  // namespace nuvela
