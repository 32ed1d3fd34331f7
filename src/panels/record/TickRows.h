#pragma once
// The rows of the tick table: the newest deals that fit, oldest first, each with the
// volume and open-interest change it brought, measured from the deal before it.
//
// The first shown row is measured from the deal just before the window; when every deal
// of the day fits, from the start of the day: no volume yet, and the open interest of the
// reference record (else the quote's previous-day open interest, else the first deal's
// own). Volumes and changes are signed 64-bit numbers, so a falling open interest reads
// as a negative number and never wraps to a huge one.
#include "marketday/DayTickList.h"
#include "panels/record/TickNature.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nuvela {

// How a tick price compares with the reference price.
enum class TickPriceTone { Up, Equal, Down };
// The side that drove the deal: nearer the ask, nearer the bid, in the middle.
enum class TickArrow { Up, Down, Flat };

struct TickRowContext {
    int dot = 0;                 // implied decimals of prices
    int64_t referencePrice = 0;  // the previous close
    int64_t lastCloseHold = 0;   // the quote's previous-day open interest, 0 when unknown
};

struct TickRow {
    int64_t time = 0;  // wire time of the deal
    std::string timeText;
    std::string priceText;
    TickPriceTone priceTone = TickPriceTone::Equal;
    int64_t volume = 0;
    TickArrow arrow = TickArrow::Flat;
    int64_t opened = 0;
    int64_t closed = 0;
    TickNature nature;
    std::string natureText;

    std::string volumeText() const;  // the volume, without the arrow
    std::string openedText() const;
    std::string closedText() const;
    static const char* arrowText(TickArrow arrow);  // "↑", "↓", "→"
};

class TickRows {
public:
    static constexpr const char* kTimePattern = "HH:mm:ss";

    // The rows a tick table of `rowCount` data rows shows; none when rowCount <= 0.
    static std::vector<TickRow> build(const DayTickList& day, int rowCount, const TickRowContext& context);
    // The number of data rows that fit a tick table `height` pixels high with rows of
    // `textHeight` (the title row not counted).
    static int rowsFitting(int height, int textHeight);

    // One row: the deal and the volume and open interest it is measured from.
    static TickRow row(const _tAcceptDailyHQ& tick, int64_t baseVolume, int64_t baseHold, const TickRowContext& context);
};

// The tick table's rows kept from one push to the next: a row is made (its texts formatted)
// once for its deal and what it is measured from, so a push that adds a deal makes one row
// and keeps the others, however the rows are asked for. The rows are those of
// TickRows::build.
class TickRowCache {
public:
    const std::vector<TickRow>& build(const DayTickList& day, int rowCount, const TickRowContext& context);
    void clear();
    // Rows made (not taken from the cache) so far, for tests.
    std::size_t rowsMade() const { return made_; }

private:
    struct Source {
        _tAcceptDailyHQ tick;
        int64_t baseVolume = 0;
        int64_t baseHold = 0;
        bool operator==(const Source&) const = default;
    };

    TickRowContext context_;
    std::size_t first_ = 0;  // index in the day of the first kept row
    std::vector<Source> sources_;
    std::vector<TickRow> rows_;
    std::vector<Source> nextSources_;
    std::vector<TickRow> nextRows_;
    std::size_t made_ = 0;
};

}  // namespace nuvela
