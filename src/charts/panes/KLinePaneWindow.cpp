/*
 * Keeps a pane's window over the shared bars and decides how much of its drawing must be made
 * anew. Data steps end in changed(), which notes the earliest changed bar and has the subclass
 * recompute; zoom and scroll only move the window. The next prepare() then either rewrites the
 * newest bar's strokes or lays out the whole pane.
 */
#include "charts/panes/KLinePaneWindow.h"

#include "indicators/compute/PaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuvela {

// Copies only the count of bars held, not the bars, so both panes must stand on the same
// SharedBarColumns.
void KLinePaneWindow::takeOver(const KLinePaneWindow& other) {
    held_ = other.held_;
    first_ = other.first_;
    perScreen_ = other.perScreen_;
    cx_ = other.cx_;
    size_ = other.size_;
    changed(0);
}

void KLinePaneWindow::clearData() {
    held_ = 0;
    first_ = 0;
    columns_.reset();
    changed(0);
}

bool KLinePaneWindow::showsNewest() const {
    return dataNum() == 0 || first_ + perScreen_ >= dataNum();
}

void KLinePaneWindow::addData(std::span<const _tKLine> bars) {
    if (bars.empty()) return;
    // Asked before held_ grows: with 200 bars, 96 per screen and first_ 104 the window follows,
    // and one more bar moves first_ to 105.
    const bool followsNewest = showsNewest();
    const int32_t oldCount = dataNum();
    held_ = columns_.append(oldCount, bars);
    if (followsNewest) first_ = std::max(0, dataNum() - perScreen_);
    changed(oldCount);
}

void KLinePaneWindow::updateLastData(const _tKLine& bar) {
    if (dataNum() == 0) return;
    columns_.replaceLast(dataNum(), bar);
    changed(dataNum() - 1);
}

void KLinePaneWindow::changeLineNum(int32_t step) {
    const bool followsNewest = showsNewest();
    // Zooming keeps the right edge: from first_ 50 and 96 bars, a step in leaves 92 bars from 54.
    const int32_t last = first_ + perScreen_;
    ++changes_;
    if (step > 0 && perScreen_ > kFewestBarsPerScreen) perScreen_ -= kZoomStep;
    if (step < 0 && perScreen_ < std::max(dataNum(), kDefaultBarsPerScreen)) perScreen_ += kZoomStep;
    first_ = std::max(0, (followsNewest ? dataNum() : last) - perScreen_);
}

void KLinePaneWindow::setFirstIndex(int32_t delta) {
    ++changes_;
    first_ = std::clamp(first_ + delta, 0, std::max(0, dataNum() - 1));
}

int32_t KLinePaneWindow::barAt(qreal x) const {
    if (cx_ <= 0.0f || visibleEnd() <= visibleBegin()) return -1;
    const int32_t end = visibleEnd();
    // The slot function truncates; look near the estimate for the slot that holds x.
    const auto estimate = static_cast<int32_t>(std::floor((x - kPlotLeft) / cx_)) - (perScreen_ - end);
    for (int32_t i = estimate + 1; i >= estimate - 1; --i) {
        if (i < visibleBegin() || i >= end) continue;
        if (x < slotLeft(i)) continue;
        // The search runs from the right, so a bar whose next slot starts at or before x means x
        // lies past the newest bar.
        return x < barSlotLeft(cx_, perScreen_, end, i + 1) ? i : -1;
    }
    return -1;
}

bool KLinePaneWindow::onlyNewestChanged(QSizeF viewSize) const {
    const int32_t count = dataNum();
    return wholeDrawing_ && viewSize == size_ && first_ == drawnFirst_ && perScreen_ == drawnPerScreen_ &&
           count == drawnCount_ && count > 0 && changedFrom_ >= count - 1 && visibleEnd() == count;
}

// A push on the newest bar changes one bar of hundreds shown: when nothing else changed,
// only that bar's strokes are drawn again.
void KLinePaneWindow::prepare(QSizeF viewSize) {
    const bool newestOnly = onlyNewestChanged(viewSize);
    // Reset only after the test above has read it; changed() lowers it again by minimum, so
    // several changes between two preparations keep the earliest bar.
    changedFrom_ = std::numeric_limits<int32_t>::max();
    if (newestOnly && prepareNewest(drawing_)) return;
    size_ = viewSize;
    cx_ = pixelsPerBar(static_cast<float>(viewSize.width()), perScreen_);
    drawing_.clear();
    prepareDrawing(drawing_);
    wholeDrawing_ = true;
    drawnFirst_ = first_;
    drawnPerScreen_ = perScreen_;
    drawnCount_ = dataNum();
}

void KLinePaneWindow::changed(int32_t from) {
    ++changes_;
    changedFrom_ = std::min(changedFrom_, from);
    dataChanged(columns_.follow(held_, from), from);
}

}  // namespace nuvela
