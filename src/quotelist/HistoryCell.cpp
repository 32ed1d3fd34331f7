/*
 * Turns the raw numbers of a history record into table cells, each a text with a colour. The
 * public cell makers format their value and hand it to the private model(), which sets text and
 * colour together. Nothing is kept between calls: decimals, zone and reference price arrive with
 * the context.
 */
#include "quotelist/HistoryCell.h"

#include "foundation/APUtils.h"

namespace nuvela {

namespace {

// The wire clock read in the product's exchange zone (the time shows as the exchange's
// own wall clock, whatever the machine's zone).
constexpr int kExchangeZoneConversion = 2;

}  // namespace

uint32_t HistoryCell::priceColor(int64_t price, int64_t reference) {
    if (price > reference) return kRed;
    if (price < reference) return kGreen;
    return kWhite;
}

TableCellModel HistoryCell::model(std::string text, uint32_t color) {
    TableCellModel cell;
    cell.setStringValue(std::move(text));
    cell.setColor(color);
    return cell;
}

TableCellModel HistoryCell::unknown() { return model(kUnknownText, kYellow); }

TableCellModel HistoryCell::time(int64_t wireTime, const std::string& pattern, const HistoryCellContext& context) {
    return model(APUtils::timeIntervalSince1900ToDateTimeString(kExchangeZoneConversion, static_cast<double>(wireTime),
                                                                context.zoneHours, pattern),
                 kWhite);
}

TableCellModel HistoryCell::price(int64_t value, const HistoryCellContext& context) {
    // The colour is decided on the raw integers, so value and reference must carry the same
    // implied decimals: against 10050, 10051 is red and 10049 green.
    return model(APUtils::getDotString(value, context.dot), priceColor(value, context.referencePrice));
}

TableCellModel HistoryCell::plainPrice(int64_t value, const HistoryCellContext& context) {
    return model(APUtils::getDotString(value, context.dot), kYellow);
}

TableCellModel HistoryCell::volume(int64_t value) { return model(std::to_string(value), kYellow); }

}  // namespace nuvela
