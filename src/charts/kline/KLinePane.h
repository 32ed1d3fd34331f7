#pragma once
// What the K-line chart asks of each of its three panes (price, volume, indicator). Each
// pane sees the chart's bars, oldest first, and keeps its own visible window;
// the chart sends every data change, zoom step and scroll step to all three in a fixed
// order (KLineData), so the windows stay equal. A pane never talks to another pane.
//
// Bars are composed bars of the chart's period (charts/record/BarComposer.h), prices in the
// product's implied decimals. GUI thread only.
#include "quote/messages/TKLine.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace nuvela {

class KLinePane {
public:
    virtual ~KLinePane() = default;

    // Forgets every bar and the window's position; bars per screen (the zoom level) stays.
    virtual void clearData() = 0;
    // Appends bars, oldest first. A pane that had no bars, or showed its newest bar, moves
    // its window so that the new newest bar is the last one shown; a pane scrolled back to
    // older bars keeps its window where it is.
    virtual void addData(std::span<const _tKLine> bars) = 0;
    // Replaces the newest bar (and whatever the pane computed from it). Nothing without bars.
    virtual void updateLastData(const _tKLine& bar) = 0;
    // Zoom: a positive step shows 4 bars fewer per screen (not below 12), a negative one 4
    // more. The window's last bar stays where it is unless the window ended at the newest
    // bar, which then stays the last one shown.
    virtual void changeLineNum(int32_t step) = 0;
    // Scroll: moves the first visible bar by delta bars (a delta, not an index).
    virtual void setFirstIndex(int32_t delta) = 0;

    // Index of the first visible bar (0 without bars) and the number of bars held.
    virtual int32_t firstLineIndex() const = 0;
    virtual int32_t dataNum() const = 0;
};

// The three panes of the chart, not owned. The indicator pane may be replaced at any time
// by a new one that starts with the price pane's bars and window.
struct KLinePanes {
    KLinePane* price = nullptr;
    KLinePane* volume = nullptr;
    KLinePane* indicator = nullptr;
};

// Bars told to the panes at a time by appendToPanes.
inline constexpr std::size_t kHistoryPart = 4096;

// Tells the panes (those there are) of appended bars in the chart's order: price, indicator,
// volume. A long history goes in parts of kHistoryPart bars, each to all three panes before
// the next, so each pane's work on a part finds the part's bars and columns still in the
// caches, and the load ends with the code and the newest ends of every pane's arrays where
// the next live bar needs them. Told at once, a history of hundreds of thousands of bars
// streams tens of megabytes through the caches after the price pane's work, and the first
// live bar after it fetches that pane's code and data from memory. The panes end as if
// told at once: every pane computes an appended part from where it was.
void appendToPanes(const KLinePanes& panes, std::span<const _tKLine> bars);

}  // namespace nuvela
