/*
 * Decides whether a row of the order list can be an order whose answer never came. sightingIn()
 * passes each row to candidate(), which compares the terms, then the order number against the
 * numbers known at the send, then the time, and earlier() picks one among the rows that pass.
 * Between lists, missedInList() counts the misses, which set the next wait, and keeps the mark
 * that rows without a readable time are judged by. The helpers below bring the cells to comparable
 * forms, since brokers spell the same value differently.
 */
#include "trade/TradeUnknownOrder.h"

#include "foundation/APUtils.h"
#include "foundation/DatePattern.h"
#include "platform/FloorDivision.h"
#include "platform/StringsTable.h"
#include "trade/TradeOrderNumber.h"
#include "trade/TradeTradingDay.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace nuvela {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// A decimal in one spelling ("076600.50" and "76600.5" give "76600.5"); none when the text
// is not a plain decimal.
std::optional<std::string> decimalKey(std::string_view text) {
    text = APUtils::trimmed(text);
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // allDigits() is true for an empty part, so one side of the point may be missing: ".5" gives
    // "0.5" and "5." gives "5". A lone point, a sign or a thousands separator gives none.
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction)) return std::nullopt;
    whole = withoutLeadingZeros(whole);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    std::string key = whole.empty() ? std::string("0") : std::string(whole);
    if (!fraction.empty()) key += "." + std::string(fraction);
    return key;
}

// The cell must be readable by itself: without that test, two texts that are no decimals would
// both give none and compare as equal.
bool sameDecimal(std::string_view cell, const std::string& ours) {
    const auto theirs = decimalKey(cell);
    return theirs && theirs == decimalKey(ours);
}

bool sameCode(std::string_view cell, const std::string& ours) {
    cell = APUtils::trimmed(cell);
    return cell.size() == ours.size() && std::equal(cell.begin(), cell.end(), ours.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// A side cell worded ("买入") or as its code ("1"); 0 for anything else.
TradeBSFlag sideOf(std::string_view cell) {
    cell = APUtils::trimmed(cell);
    if (cell == "买入" || cell == "1") return kTradeBuy;
    if (cell == "卖出" || cell == "2") return kTradeSell;
    return 0;
}

// An open/close cell as open or close (a close-today is a close); 0 for anything else.
TradeKPFlag openCloseOf(std::string_view cell) {
    cell = APUtils::trimmed(cell);
    if (cell == "开仓" || cell == "1") return kTradeOpen;
    if (cell == "平仓" || cell == "2" || cell == "平今仓" || cell == "平今" || cell == "4") return kTradeClose;
    return 0;
}

// An order that is not an open, a close-today included, is compared as a close. A cell that reads
// as neither gives 0 and matches only when the order chose nothing.
bool sameOpenClose(std::string_view cell, TradeKPFlag ours) {
    if (ours == 0) return true;
    return openCloseOf(cell) == (ours == kTradeOpen ? kTradeOpen : kTradeClose);
}

int64_t secondOfDay(int64_t wall) { return wall - floorDiv(wall, kSecondsPerDay) * kSecondsPerDay; }

// Seconds into the trading day, which begins at 18:00 the evening before.
int64_t intoTradingDay(int64_t secondOfDay) {
    return (secondOfDay - TradeTradingDay::kBeginsAt + kSecondsPerDay) % kSecondsPerDay;
}

std::string text(const char* key) { return StringsTable::localized(key, key); }

}  // namespace

// The zone shift is added once, here, so that the day arithmetic below works directly on exchange
// wall-clock seconds.
TradeUnknownOrder::TradeUnknownOrder(TradeOrderTerms terms, Clock::time_point sentAt,
                                     TradeKnownOrderNumbers::Mark knownAtSend)
    : mTerms(std::move(terms)),
      mSentWall(std::chrono::floor<std::chrono::seconds>(sentAt.time_since_epoch()).count() +
                int64_t{APUtils::kReferenceZoneHours} * 3600),
      mKnownAtSend(knownAtSend) {}

std::string TradeUnknownOrder::sentAtText() const { return DatePattern::format(mSentWall, "HH:mm:ss"); }

// Patterns with a date are tried first. For the others the result is marked undated, and placed()
// then uses only its second of the day, whatever day the parse put it on.
std::optional<TradeUnknownOrder::CellTime> TradeUnknownOrder::readTime(std::string_view cell) {
    const std::string time(APUtils::trimmed(cell));
    for (const char* pattern : {"yyyyMMdd HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss"})
        if (const auto wall = DatePattern::parse(time, pattern)) return CellTime{*wall, true};
    for (const char* pattern : {"HH:mm:ss", "HHmmss"})
        if (const auto wall = DatePattern::parse(time, pattern)) return CellTime{*wall, false};
    return std::nullopt;
}

int64_t TradeUnknownOrder::placed(const CellTime& time) const {
    if (time.dated) return time.wall;
    // This is 18:00 at the start of the send's trading day. For an order sent at 21:05, a row's
    // 09:10 lies 54600 seconds after that 18:00, which is 09:10 the next morning.
    const int64_t tradingDayOfSend = mSentWall - intoTradingDay(secondOfDay(mSentWall));
    return tradingDayOfSend + intoTradingDay(secondOfDay(time.wall));
}

std::optional<TradeUnknownOrder::Candidate> TradeUnknownOrder::candidate(const TradeReplyRow& row, std::size_t index,
                                                                        const TradeKnownOrderNumbers& known) const {
    const Layout& layout = kListRow;
    // A row short of its time cell is read without a time.
    const std::size_t needed = std::max({layout.state, layout.number, layout.code, layout.openClose, layout.side,
                                         layout.price, layout.volume}) + 1;
    // With kListRow the highest index needed is 7, so a row needs 8 cells; one of 8 to 10 cells
    // has no time cell at index 10 and goes the way of an unreadable time.
    if (row.size() < needed) return std::nullopt;
    if (!sameCode(row[layout.code], mTerms.code) || sideOf(row[layout.side]) != mTerms.side ||
        !sameOpenClose(row[layout.openClose], mTerms.openClose) || !sameDecimal(row[layout.volume], mTerms.volume) ||
        !sameDecimal(row[layout.price], mTerms.price))
        return std::nullopt;
    // A row that names no order cannot be told from another. The number is shown as the
    // broker wrote it, and known however it is written.
    const std::string_view number = APUtils::trimmed(row[layout.number]);
    if (number.empty() || known.knownAt(number, mKnownAtSend)) return std::nullopt;
    const auto time = row.size() > layout.time ? readTime(row[layout.time]) : std::nullopt;
    std::optional<int64_t> at;
    if (time) {
        at = placed(*time);
        // With a tolerance of 60 seconds, an order sent at 21:05:00 accepts a row of 21:04:00 and
        // refuses one of 21:03:59. There is no upper bound, as a broker may carry the order out
        // much later.
        if (*at < mSentWall - kClockTolerance.count()) return std::nullopt;
    } else if (!mKnownAtFirstMiss || known.knownAt(number, *mKnownAtFirstMiss)) {
        return std::nullopt;
    }
    return Candidate{Sighting{std::string(number), std::string(APUtils::trimmed(row[layout.state]))}, at, index};
}

bool TradeUnknownOrder::earlier(const Candidate& a, const Candidate& b) {
    // Timed rows first, the earliest first; then the smaller number, where both are numbers
    // (brokers number their orders upwards); then the list's own order.
    if (a.time.has_value() != b.time.has_value()) return a.time.has_value();
    if (a.time && *a.time != *b.time) return *a.time < *b.time;
    const std::string x = TradeOrderNumber::key(a.sighting.number);
    const std::string y = TradeOrderNumber::key(b.sighting.number);
    if (allDigits(x) && allDigits(y)) {
        // Length is compared before text so that 999 comes before 1000, which plain text order
        // would reverse. This relies on the keys carrying no leading zeros.
        if (x.size() != y.size()) return x.size() < y.size();
        if (x != y) return x < y;
    }
    return a.index < b.index;
}

std::optional<TradeUnknownOrder::Sighting> TradeUnknownOrder::sightingIn(const TradeReplyTable& rows,
                                                                         const TradeKnownOrderNumbers& known) const {
    std::optional<Candidate> first;
    std::size_t index = 0;
    for (const TradeReplyRow& row : rows) {
        // The index advances for rows that are refused too, so it stays the row's position in the
        // list, the last tie-break in earlier().
        auto found = candidate(row, index++, known);
        if (found && (!first || earlier(*found, *first))) first = std::move(found);
    }
    if (!first) return std::nullopt;
    return first->sighting;
}

// Only the first mark is kept. If each miss moved it, a number learned from a push between two
// lists would count as known, and its row, coming later without a time, would be refused.
void TradeUnknownOrder::missedInList(TradeKnownOrderNumbers::Mark now) {
    ++mMisses;
    if (!mKnownAtFirstMiss) mKnownAtFirstMiss = now;
}

bool TradeUnknownOrder::pushMayShow(const std::vector<std::string>& fields) const {
    constexpr std::size_t kOpenCloseField = 4;
    constexpr std::size_t kSideField = 5;
    // A field that is missing or reads as neither value rules nothing out.
    if (fields.size() > kSideField) {
        const TradeBSFlag side = sideOf(fields[kSideField]);
        if (side != 0 && side != mTerms.side) return false;
    }
    // Reached only when the side did not rule the push out. A record too short for this field, or
    // with a value that reads as neither, falls through to true.
    if (fields.size() > kOpenCloseField && openCloseOf(fields[kOpenCloseField]) != 0)
        return sameOpenClose(fields[kOpenCloseField], mTerms.openClose);
    return true;
}

Millis TradeUnknownOrder::nextCheckDelay(const Timing& timing) const {
    // Doubling starts with the second miss and stops at the maximum, so many misses cannot
    // overflow the delay. With a first wait of 2 s and a maximum of 15 s, misses 1 to 4 give 2, 4,
    // 8 and 15 s.
    Millis delay = timing.orderRecheckFirst;
    for (int n = 1; n < mMisses && delay < timing.orderRecheckMax; ++n) delay *= 2;
    return std::min(delay, timing.orderRecheckMax);
}

std::string TradeUnknownOrder::description() const {
    // Joined piece by piece: nothing of the order is read as a format.
    const std::string colon = "：";
    return text("product") + colon + mTerms.code + "\n" +                                                //
           text("buySellTip") + colon + text(mTerms.side == kTradeBuy ? "btBuy" : "btSell") + "\n" +  //
           text("vol") + colon + mTerms.volume + "\n" +                                               //
           text("unknownOrderSentAt") + colon + sentAtText();
}

}  // namespace nuvela
