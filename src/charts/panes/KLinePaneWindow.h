#pragma once
// The part every K-line pane shares: its view of the chart's bars (held once for all panes in
// SharedBarColumns), the visible window (first bar, bars per screen) and the slot of each
// bar on the screen. A pane prepares its
// drawing after each data, zoom or scroll step and after a resize; painting only walks what
// was prepared. GUI thread only.
#include "charts/kline/KLinePane.h"
#include "charts/panes/PaneDrawing.h"
#include "charts/panes/SharedBarColumns.h"
#include "indicators/compute/PaneGeometry.h"
#include "indicators/compute/IndicatorBar.h"

#include <QSizeF>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace nuvela {

class KLinePaneWindow : public KLinePane {
public:
    static constexpr int32_t kDefaultBarsPerScreen = 96;
    static constexpr int32_t kFewestBarsPerScreen = 12;
    static constexpr int32_t kZoomStep = 4;

    explicit KLinePaneWindow(SharedBarColumns& columns) : columns_(columns) {}

    // Takes over another pane's bars and window (a new indicator pane starts so).
    void takeOver(const KLinePaneWindow& other);

    void clearData() override;
    void addData(std::span<const _tKLine> bars) override;
    void updateLastData(const _tKLine& bar) override;
    void changeLineNum(int32_t step) override;
    void setFirstIndex(int32_t delta) override;
    int32_t firstLineIndex() const override { return first_; }
    int32_t dataNum() const override { return std::min(held_, columns_.size()); }

    int32_t barsPerScreen() const { return perScreen_; }
    // The visible bars are [visibleBegin, visibleEnd).
    int32_t visibleBegin() const { return std::clamp(first_, 0, dataNum()); }
    int32_t visibleEnd() const { return std::min(dataNum(), visibleBegin() + perScreen_); }
    std::span<const IndicatorBar> records() const { return columns_.bars(held_); }

    // Pixels per bar for the view size of the last preparation.
    float cxPerLine() const { return cx_; }
    // Left edge of the slot of bar i in the current window.
    int32_t slotLeft(int32_t index) const { return barSlotLeft(cx_, perScreen_, visibleEnd(), index); }
    // The bar whose slot holds x, or -1 when x lies left of the oldest or right of the
    // newest bar of the window.
    int32_t barAt(qreal x) const;

    // Counts the steps that changed the pane's bars or window (data, zoom, scroll), so a
    // caller can tell whether an event left the pane as it was.
    uint64_t changes() const { return changes_; }

    // Lays the pane out for a view of this size and prepares its drawing.
    void prepare(QSizeF viewSize);
    const PaneDrawing& drawing() const { return drawing_; }
    QSizeF viewSize() const { return size_; }

protected:
    // The bars from `from` on changed (appended, replaced or all new): recompute.
    virtual void dataChanged(const BarColumns& columns, int32_t from) = 0;
    // Fills the drawing for the view size; the window and cx are set.
    virtual void prepareDrawing(PaneDrawing& drawing) = 0;
    // Called instead of prepareDrawing when nothing but the newest bar changed since the
    // drawing was prepared (same size, window and bar count) and that bar is the last one
    // shown: rewrites that bar's strokes in place, as a whole preparation would draw them.
    // False when it cannot (a scale moved, the bar's strokes changed in kind or number);
    // the pane is then prepared whole.
    virtual bool prepareNewest(PaneDrawing& drawing) {
        (void)drawing;
        return false;
    }
    // Something the pane draws changed that neither the bars nor the window tell (its
    // style, decimals or title): the next preparation is a whole one.
    void redrawWhole() { wholeDrawing_ = false; }

    const BarColumns& columns() const { return columns_.columns(); }

private:
    bool showsNewest() const;
    void changed(int32_t from);
    bool onlyNewestChanged(QSizeF viewSize) const;

    SharedBarColumns& columns_;
    int32_t held_ = 0;  // the first held_ shared bars are this pane's
    uint64_t changes_ = 0;
    int32_t first_ = 0;
    int32_t perScreen_ = kDefaultBarsPerScreen;
    float cx_ = 0.0f;
    QSizeF size_;
    PaneDrawing drawing_;
    // What the drawing was last prepared whole for, and the first bar changed since.
    bool wholeDrawing_ = false;
    int32_t drawnFirst_ = 0, drawnPerScreen_ = 0, drawnCount_ = 0;
    int32_t changedFrom_ = 0;
};

}  // namespace nuvela
