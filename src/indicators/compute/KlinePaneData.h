#pragma once
// The data half of a K-line chart pane: its own copy of the chart's bars, oldest first, and
// its visible window (first bar, bars per screen, bars shown). The chart sends every data
// change, zoom step and scroll step to each of its panes, so the windows of all panes stay
// equal. Drawing is the pane's; this class only keeps the records and the window arithmetic.
#include <cstdint>
#include <span>
#include <vector>

#include "indicators/compute/IndicatorBar.h"

namespace nuvela {

class KlinePaneData {
public:
    static constexpr int32_t kDefaultBarsPerScreen = 96;
    static constexpr int32_t kFewestBarsPerScreen = 12;
    static constexpr int32_t kZoomStep = 4;

    // Second initialisation of a new indicator pane: takes over the other pane's window and
    // appends all its records.
    void initWithObject(const KlinePaneData& other);

    // Appends records (only the first one when count is 1, every element otherwise), brings
    // a window scrolled back forward so that the newest bar is in view, and returns the
    // record count from before the call.
    int32_t addData(std::span<const IndicatorBar> records, int32_t count);
    // Replaces the newest record; nothing when there are no records.
    void updateLastData(const IndicatorBar& record);
    // Appends every record of this pane to buffer; returns min(record count, count).
    int32_t getKLineData(std::vector<IndicatorBar>& buffer, int32_t count) const;
    // Empties the records and the window; bars per screen stays, so a zoom level lasts
    // across product and period changes.
    void clearData();
    // kct 1 appends the first element of records only, any other kct all of them; returns
    // the new record count.
    int32_t add_his_dataEx(std::span<const IndicatorBar> records, int32_t kct);

    // Zoom: a negative step shows 4 more bars while bars per screen is below
    // max(records, 96), a positive one 4 fewer while it is above 12; either jumps to the
    // newest bars.
    void changeLineNum(int32_t step);
    // Bars shown = min(records, bars per screen), at most records - first bar.
    void cuiLineChange();
    // Scroll: moves the first bar by delta bars.
    void setFirstIndex(int32_t delta);
    // What each drawing pass does first: a negative first bar (after a zoom on a short
    // history) becomes 0.
    void clampFirstIndex();

    // The visible bars are [visibleBegin, visibleEnd).
    int32_t visibleBegin() const;
    int32_t visibleEnd() const;

    // Set by each drawing pass from the view's width (see PaneGeometry).
    void setCxPerLine(float cx) { m_cxPerLine = cx; }

    int32_t firstLineIndex() const { return m_firstLineIndex; }
    int32_t lineCountOfPerScreen() const { return m_lineCountOfPerScreen; }
    int32_t curKLineNum() const { return m_curKLineNum; }
    float cxPerLine() const { return m_cxPerLine; }
    int32_t dataNum() const { return m_nDataNum; }
    std::span<const IndicatorBar> records() const { return m_arrKlineData; }

private:
    int32_t m_firstLineIndex = 0;
    int32_t m_lineCountOfPerScreen = kDefaultBarsPerScreen;
    int32_t m_curKLineNum = 0;
    float m_cxPerLine = 0.0f;
    int32_t m_nDataNum = 0;
    std::vector<IndicatorBar> m_arrKlineData;
};

}  // namespace nuvela
