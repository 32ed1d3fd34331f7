#pragma once
// Where a chart's labels stand so that they stay whole and readable in their place: a text
// moved inward at the edges of the room it belongs to (the cross-hair's time label, the time
// axis), the labels of a time axis thinned so that no two touch, the box under the cursor's
// time that covers whole every axis label it meets, a cursor's read-out row laid out in the
// room a narrow chart leaves it, and a pane's title kept on one side of the frame line that
// parts the pane's label column from its plot. The caller measures the texts; pure
// functions, any thread.

#include <cstdint>
#include <span>
#include <vector>

namespace nuvela {

class LabelPlace {
public:
    // Pixels a title keeps clear of a frame line.
    static constexpr double kClearance = 2;
    // Pixels kept free between two labels of a time axis, and around the cursor's time.
    static constexpr double kAxisGap = 4;
    // Pixels between two items of a read-out row.
    static constexpr double kItemGap = 8;

    // A text's extent along its row.
    struct Span {
        double left = 0;
        double width = 0;
        double right() const { return left + width; }
        bool operator==(const Span&) const = default;
    };

    // The left edge at which a text `width` wide lies whole between `low` and `high`:
    // `preferred` when it fits there, else moved inward just far enough; `low` when the text
    // is wider than the room.
    static double inside(double preferred, double width, double low, double high);

    // Which labels of a row stand so that no two touch, the labels given in their order along
    // it: those named in `kept` always (a day's close at the axis's end, a pane's title), each
    // other one when it starts at least `gap` after the end of the one standing before it and
    // ends `gap` before the next kept one. The intraday and the tick chart thin their time
    // axis so, and a scale whose rows are too close for its labels thins its column so.
    static std::vector<bool> thinned(std::span<const Span> labels, std::span<const std::size_t> kept = {},
                                     double gap = kAxisGap);

    // A scale's column of labels, given bottom to top by the tops and heights of their texts
    // (y growing downwards): which stand so that no two overlap, those named in `kept` always.
    struct Row {
        double top = 0;
        double height = 0;
    };
    static std::vector<bool> thinnedColumn(std::span<const Row> rows, std::span<const std::size_t> kept = {});

    // What the box under the cursor's time must fill so that no axis label shows through
    // beside it: the time's own extent a pixel wider each side, widened to take whole every
    // label that comes within kAxisGap of the time (a label cut in two would read as part of
    // the time: "110:01").
    static Span cover(Span time, std::span<const Span> labels);

    // A cursor's read-out row: its items start at `start` and stand `step` apart where they
    // fit so, inside the room from `left` to `right`.
    struct RowRoom {
        double start = 0;
        double step = 0;
        double left = 0;
        double right = 0;
    };
    // Where an item stands: its left edge, its row (0 the first, each further one below it)
    // and whether it is written with its decimals shortened.
    struct RowPlace {
        double x = 0;
        int32_t row = 0;
        bool shortened = false;
        bool operator==(const RowPlace&) const = default;
    };
    // Lays out items whose texts are `widths` wide (`shortWidths`: with their decimals
    // shortened, no wider), giving way as a narrow chart needs: at their steps; else side by
    // side kItemGap apart from `start`, then from `left`; else with shortened decimals; else
    // in as many rows as they take, the full texts when they fit in no more rows than the
    // shortened ones. Every item is drawn, none across another or past `right` (an item
    // wider than the whole room starts at `left` on a row of its own, shortened).
    static std::vector<RowPlace> readOut(std::span<const double> widths, std::span<const double> shortWidths,
                                         const RowRoom& room);

    // A pane's frame line at x `frameLine` parts its label column (from `columnLeft`) from
    // its plot, which ends at the right frame line at x `plotRight`.
    struct PaneRoom {
        double columnLeft = 0;
        double frameLine = 0;
        double plotRight = 0;
    };
    // Where a title stands and the width it may take: less than its own width means the
    // title is cut at its end to that width.
    struct Title {
        double left = 0;
        double room = 0;
    };
    // A title `width` wide stands at `preferred` in the label column when it ends clear of
    // the frame line there; else just right of the frame line, in the plot, cut to the
    // plot's width when even that is narrower. It never crosses either frame line.
    static Title title(double preferred, double width, const PaneRoom& pane);
};

}  // namespace nuvela
