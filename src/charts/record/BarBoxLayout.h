#pragma once
// How the K-line chart's floating bar box lays out its nine rows (open, high, low, close,
// volume, open interest, settlement, change, change percent) under its date and time, so
// that every row it names stands inside the chart. Where the chart holds it, the box is one
// column 90 px wide, each row's label in 18 px with its value 20 px under it, 35 px a row
// (360 px in all). In a shorter chart it gives way, in this order: a smaller label (14 px)
// and line; then two columns of rows; two columns with the smaller line; then each row on
// one line, its value right of its label, in one column as wide as such a row needs, then
// in two and three. A form of more than one column takes at most half the chart's width, so
// the bars and the read-outs the box pushes aside keep the other half. Where no form fits,
// the box does not show. Pure functions, any thread.

#include <cstdint>
#include <optional>

namespace nuvela {

struct BarBoxLayout {
    static constexpr int32_t kRows = 9;
    static constexpr double kColumnWidth = 90;
    static constexpr double kHeader = 40;  // the date and the time or weekday
    static constexpr double kFoot = 5;     // under the last row
    static constexpr double kInset = 5;    // a label's left edge in its column

    // How a row is written: its label's pixel size, how far under the label's top the
    // value's top stands (0: on the label's line, right-aligned), and the row's height.
    struct Line {
        int32_t labelSize = 18;
        double valueDrop = 20;
        double step = 35;
        bool operator==(const Line&) const = default;
    };
    static constexpr Line kStacked{18, 20, 35};
    static constexpr Line kSmallStacked{14, 16, 31};
    static constexpr Line kOneLine{12, 0, 16};

    int32_t columns = 1;
    int32_t rowsPerColumn = kRows;
    Line line = kStacked;
    double columnWidth = kColumnWidth;

    double width() const { return columns * columnWidth; }
    double height() const { return kHeader + rowsPerColumn * line.step + kFoot; }

    // Where row `row` (0 the first) stands in the box: its column's edges, its label's top
    // and its value's top. The rows fill the first column, then the next.
    struct Place {
        double left = 0;
        double right = 0;
        double labelTop = 0;
        double valueTop = 0;
        bool operator==(const Place&) const = default;
    };
    Place place(int32_t row) const;

    // The design's box: one column of the full rows.
    static BarBoxLayout full() { return {}; }

    // The first form, in the order above, that fits the room the chart leaves right of and
    // under the box's top-left corner; `oneLineWidth` is the width a column needs for a row
    // written on one line (its widest label and value with their margins). None: no form fits.
    static std::optional<BarBoxLayout> of(double roomWidth, double roomHeight, double oneLineWidth);
};

}  // namespace nuvela
