#pragma once
// The transaction statistics page (view id 7): how the selected product's volume of the
// day spreads over its prices, one bar per price against a vertical price ladder, each
// split into opening and closing volume (open/close mode) or into the long share and the
// rest (long/short mode); a header line gives the day's totals as a ratio with a
// two-coloured bar, and the last price is marked on the ladder. A secondary click (the
// context menu) switches the mode; the mode survives reloads. Loading and live updates are
// DayTickPage's.
//
// GUI thread only.
#include "panels/DayTickPage.h"
#include "panels/PanelDrawing.h"
#include "panels/record/TransactionStatisticsTable.h"

namespace nuvela {

class TransactionStatisticsView : public DayTickPage {
public:
    static constexpr int kTitleFontSize = 20;
    static constexpr int kTextFontSize = 16;

    explicit TransactionStatisticsView(const QRect& frame, QWidget* parent = nullptr);

    const std::vector<TransactionStatisticsStruct>& rows() const { return mTable.rows(); }
    // True in open/close mode (the first), false in long/short mode.
    bool isKaiPing() const { return mIsKaiPing; }
    // What the page draws at its present size.
    PanelDrawing drawing() const;

protected:
    void clearRows() override;
    void catchUpRows(const CompactDeals& day) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TransactionStatisticsTable mTable;
    bool mIsKaiPing = true;
};

}  // namespace nuvela
