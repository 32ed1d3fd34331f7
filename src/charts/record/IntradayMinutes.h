#pragma once
// The data of the intraday (time-sharing) chart: one record per trading minute of the
// day, laid onto the product's trading windows.
//
// A chart point (slot) is a minute of a window, from the minute it opens to the minute it
// closes, both included (09:00-10:15 holds 76 points); a window that opens at the minute
// the one before closes shares that point. Breaks between windows have no point, and
// windows that cross midnight keep counting on (21:00-02:30 runs into the small hours).
// The slot of a record is the record's position in the buffer and the chart's x.
//
// Minute history and live pushes go through the same placement: a record lands in the slot
// of its minute; in-session minutes since the newest record repeat it (times of their own,
// no minute stamped inside a break); a record in the newest minute replaces it; a record
// outside every window or older than the newest is dropped; a day's cumulative volume
// never falls. The first record of a day also stands for the minutes of the session before
// it. The running extremes of price, open interest and per-minute volume scale the
// drawing.
//
// No Qt, no machine time zone: wire times are the exchange's wall clock.
#include "marketday/SessionLayout.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TCurrentHQ.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nuvela {

// The range of what the records hold, for the scales. `valid` is false while the buffer is
// empty; prices count only when they are not 0 (a minute without any price yet).
struct IntradayExtremes {
    bool hasPrice = false;
    int64_t minPrice = 0;
    int64_t maxPrice = 0;
    int64_t minHoldVol = 0;
    int64_t maxHoldVol = 0;
    int64_t maxMinuteVol = 0;  // the largest volume traded within one minute
    bool operator==(const IntradayExtremes&) const = default;
};

class IntradayMinutes {
public:
    static constexpr int32_t kCapacity = 1500;

    enum class Placement { Ignored, Updated, Appended, StartedDay };

    IntradayMinutes() = default;  // no windows: nothing can be placed
    explicit IntradayMinutes(const SessionLayout& layout);

    // New windows (a product change): empties the buffer, forgets the base price.
    void setLayout(const SessionLayout& layout);
    // Empties the buffer and the extremes; the windows and the base price stay.
    void clear();

    // ---- the slots of a day ------------------------------------------------------------
    // Points of a full day (0 for a product without windows), at most kCapacity.
    int32_t slotCount() const { return static_cast<int32_t>(slotOffsets_.size()); }
    // Minutes from the first window's start to the slot's minute.
    int32_t offsetOfSlot(int32_t slot) const { return slotOffsets_.at(static_cast<std::size_t>(slot)); }
    // The slot of a minute offset from the first window's start; none in a break.
    std::optional<int32_t> slotOfOffset(int32_t offset) const;
    // The wall-clock minute of the day (0..1439) of a slot.
    int32_t wallMinuteOfSlot(int32_t slot) const;
    // "HH:MM" of a slot, the windows' own times.
    std::string labelOfSlot(int32_t slot) const;
    // Traded minutes of the day (the sum of the windows' lengths).
    int32_t tradedMinutes() const { return layout_.totalMinutes(); }
    // The slot at which `minutes` traded minutes have passed since the first window
    // opened: a window's minutes run from its opening slot; a count that reaches a window's
    // end lands on the next window's opening (the break is skipped); the day's total lands
    // on the last slot. None without windows.
    std::optional<int32_t> slotAfterTradedMinutes(int32_t minutes) const;

    // ---- filling -----------------------------------------------------------------------
    // A minute-history answer whose first record is item `offset` of the day, taken as every
    // page takes one (DayMinutes): the reference record's price (the previous close) becomes
    // the base price, and the day's minutes are laid in. Returns false, with the buffer
    // empty and the base price unchanged, when the answer holds no record.
    bool loadHistory(std::span<const _tAcceptMinHQ> records, int32_t offset);
    // A push stamped at `time` whose pushed fields are set in `pushed` (fields not pushed
    // are 0). Fields not pushed take the newest record's values. A push in the newest
    // minute updates it; a push in a later in-session minute appends it (after repeating
    // the newest for the minutes in between). An in-session push of a later trading day
    // (SessionLayout::tradingDay: Friday night and Monday morning are one day) starts that
    // day with it, the last price of the day before as the base price. Ignored before any
    // history answer, outside every window, and before the newest minute.
    Placement applyPush(int64_t time, const _tCurrentHQ& pushed);

    // ---- reading -----------------------------------------------------------------------
    std::span<const _tAcceptMinHQ> minutes() const { return {buffer_.data(), static_cast<std::size_t>(count_)}; }
    int32_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    int64_t basePrice() const { return basePrice_; }
    bool historyLoaded() const { return historyLoaded_; }
    const IntradayExtremes& extremes() const { return extremes_; }
    // The volume traded within the minute of record i (record 0: its own cumulative volume).
    int64_t minuteVolume(int32_t i) const;
    // The wire time at which the day's first window opens; none before a record was placed.
    std::optional<int64_t> sessionStart() const { return sessionStart_; }

private:
    std::optional<int32_t> slotOfTime(int64_t time);
    bool startsNextDay(int64_t time) const;
    int64_t timeOfSlot(int32_t slot) const;
    int64_t shiftAt(int32_t slot) const;
    void noteShift(int32_t slot, int64_t time);
    Placement place(int32_t slot, _tAcceptMinHQ record);
    void widen(int32_t index);
    void recomputeExtremes();

    SessionLayout layout_;
    std::vector<int32_t> slotOffsets_;     // offset of each slot, increasing
    std::vector<int16_t> slotByOffset_;    // slot of each offset, -1 in a break
    std::array<_tAcceptMinHQ, kCapacity> buffer_{};
    int32_t count_ = 0;
    int64_t basePrice_ = 0;
    bool historyLoaded_ = false;
    std::optional<int64_t> sessionStart_;
    std::optional<int64_t> tradingDay_;  // of the first record placed
    std::vector<std::pair<int32_t, int64_t>> shifts_;  // (first slot, seconds) of each gap of days
    IntradayExtremes extremes_;
};

}  // namespace nuvela
