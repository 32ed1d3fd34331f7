#pragma once
// Where a chart's labels stand so that they stay whole in their place: a text moved inward
// at the edges of the room it belongs to (the cross-hair's time label, the time axis), and a
// pane's title kept on one side of the frame line that parts the pane's label column from its
// plot. The caller measures the texts; pure functions, any thread.

namespace nuvela {

class LabelPlace {
public:
    // Pixels a title keeps clear of a frame line.
    static constexpr double kClearance = 2;

    // The left edge at which a text `width` wide lies whole between `low` and `high`:
    // `preferred` when it fits there, else moved inward just far enough; `low` when the text
    // is wider than the room.
    static double inside(double preferred, double width, double low, double high);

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
