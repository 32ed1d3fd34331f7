/*
 * Works out positions along one axis from sizes the caller has measured, keeping no state.
 * Thinning is a single pass in label order, and the column variant mirrors its rows into that same
 * pass. The read-out tries its layouts one after another, the strict helpers returning nothing
 * when theirs does not fit, and ends with wrapped rows, which always give a result.
 */
#include "charts/record/LabelPlace.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace nuvela {

double LabelPlace::inside(double preferred, double width, double low, double high) {
    // This has to come before the clamp, whose bounds would otherwise be reversed, a case
    // std::clamp leaves undefined.
    if (width >= high - low) return low;
    return std::clamp(preferred, low, high - width);
}

std::vector<bool> LabelPlace::thinned(std::span<const Span> labels, std::span<const std::size_t> kept, double gap) {
    std::vector<bool> stands(labels.size(), false);
    for (const std::size_t k : kept) {
        if (k < labels.size()) stands[k] = true;
    }
    double nextFree = std::numeric_limits<double>::lowest();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Span& label = labels[i];
        if (!stands[i]) {
            // The next label that stands whatever, if any.
            std::size_t next = i + 1;
            while (next < labels.size() && !stands[next]) ++next;
            // Looking ahead is needed because a kept label never yields to this one. With a gap of
            // 4, a label ending at 30 is dropped when the next kept one starts at 33, since 34 is
            // past it.
            const bool clearOfNext = next == labels.size() || label.right() + gap <= labels[next].left;
            if (label.left < nextFree || !clearOfNext) continue;
            stands[i] = true;
        }
        nextFree = label.right() + gap;
    }
    return stands;
}

std::vector<bool> LabelPlace::thinnedColumn(std::span<const Row> rows, std::span<const std::size_t> kept) {
    // Measured upwards from the bottom, the column is a row like any other.
    std::vector<Span> spans;
    spans.reserve(rows.size());
    // The bottom edge becomes the left one: a row at top 100, 12 high, spans -112 to -100, and the
    // row above it at top 80 starts at -92. Bottom-to-top input thus arrives in rising order.
    for (const Row& row : rows) spans.push_back({-(row.top + row.height), row.height});
    return thinned(spans, kept, 0);
}

LabelPlace::Span LabelPlace::cover(Span time, std::span<const Span> labels) {
    double low = time.left - 1;
    double high = time.right() + 1;
    for (const Span& label : labels) {
        if (label.right() + kAxisGap > time.left && label.left < time.right() + kAxisGap) {
            low = std::min(low, label.left - 1);
            high = std::max(high, label.right() + 1);
        }
    }
    // A label the box now reaches into is taken whole too (labels closer together than the
    // axis keeps them).
    for (bool grown = true; grown;) {
        grown = false;
        for (const Span& label : labels) {
            const bool reached = label.right() > low && label.left < high;
            // Only a label sticking out of the box, its pixel of margin included, counts as
            // growth. Each growth takes in at least one more label for good, so the loop ends.
            if (reached && (label.left - 1 < low || label.right() + 1 > high)) {
                low = std::min(low, label.left - 1);
                high = std::max(high, label.right() + 1);
                grown = true;
            }
        }
    }
    return {low, high - low};
}

namespace {

using RowPlace = LabelPlace::RowPlace;

// The items at their steps from the room's start, when each ends a gap before the next.
std::optional<std::vector<RowPlace>> atSteps(std::span<const double> widths, const LabelPlace::RowRoom& room) {
    std::vector<RowPlace> places;
    for (std::size_t k = 0; k < widths.size(); ++k) {
        const double x = room.start + room.step * static_cast<double>(k);
        // An item must end kItemGap before the next step: at step 60 from 0, the first may be 52
        // wide. Only the last is measured against the room's right edge.
        const double limit = k + 1 < widths.size() ? x + room.step - LabelPlace::kItemGap : room.right;
        if (x < room.left || x + widths[k] > limit) return std::nullopt;
        places.push_back({x, 0, false});
    }
    return places;
}

// The items side by side on one row from `from`, when they all end inside the room.
std::optional<std::vector<RowPlace>> sideBySide(std::span<const double> widths, double from, double right,
                                                bool shortened) {
    std::vector<RowPlace> places;
    double x = from;
    for (const double width : widths) {
        if (x + width > right) return std::nullopt;
        places.push_back({x, 0, shortened});
        x += width + LabelPlace::kItemGap;
    }
    return places;
}

// The items in rows from `left`, each row taking as many as end inside the room.
std::vector<RowPlace> inRows(std::span<const double> widths, double left, double right, bool shortened) {
    std::vector<RowPlace> places;
    int32_t row = 0;
    double x = left;
    for (const double width : widths) {
        // The first item of a row never wraps, so one wider than the room does not leave an empty
        // row above it.
        if (x > left && x + width > right) {
            ++row;
            x = left;
        }
        places.push_back({x, row, shortened});
        x += width + LabelPlace::kItemGap;
    }
    return places;
}

int32_t rowsOf(const std::vector<RowPlace>& places) { return places.empty() ? 0 : places.back().row + 1; }

// Whether every item ends inside the room.
bool allInside(const std::vector<RowPlace>& places, std::span<const double> widths, double right) {
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (places[k].x + widths[k] > right) return false;
    }
    return true;
}

}  // namespace

std::vector<LabelPlace::RowPlace> LabelPlace::readOut(std::span<const double> widths,
                                                      std::span<const double> shortWidths, const RowRoom& room) {
    const std::span<const double> brief = shortWidths.size() == widths.size() ? shortWidths : widths;
    if (auto places = atSteps(widths, room)) return *places;
    if (auto places = sideBySide(widths, std::max(room.start, room.left), room.right, false)) return *places;
    if (auto places = sideBySide(widths, room.left, room.right, false)) return *places;
    if (auto places = sideBySide(brief, room.left, room.right, true)) return *places;
    std::vector<RowPlace> full = inRows(widths, room.left, room.right, false);
    std::vector<RowPlace> shortened = inRows(brief, room.left, room.right, true);
    const bool fullInside = allInside(full, widths, room.right);
    // In a room 100 wide, three items of 60, or 50 when shortened, take three rows either way (50
    // + 8 + 50 is 108), so the full texts win. One full text wider than the room rules them out.
    return fullInside && rowsOf(full) <= rowsOf(shortened) ? full : shortened;
}

LabelPlace::Title LabelPlace::title(double preferred, double width, const PaneRoom& pane) {
    // With the frame line at 60 and a start of 8, a title 50 wide ends at 58 and stays; one 51
    // wide moves to 62.
    if (preferred >= pane.columnLeft && preferred + width <= pane.frameLine - kClearance) return {preferred, width};
    const double left = pane.frameLine + kClearance;
    const double room = std::max(0.0, pane.plotRight - kClearance - left);
    return {left, std::min(width, room)};
}

}  // namespace nuvela
