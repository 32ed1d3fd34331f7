#pragma once
// The per-price volume page (view id 9): every price the selected product traded at
// today, highest first, with the volume dealt there, its share of the day's volume and
// its outer (buyer-driven) and inner (seller-driven) parts, each as a number and a bar.
// The rows are paged by two buttons painted at the top right. Loading and live updates
// are DayTickPage's; every reload starts again at the first page.
//
// GUI thread only.
#include "panels/DayTickPage.h"
#include "panels/PanelDrawing.h"
#include "panels/record/SellBuyPriceTable.h"

#include <optional>

namespace nuvela {

class SellBuyPriceView : public DayTickPage {
public:
    explicit SellBuyPriceView(const QRect& frame, QWidget* parent = nullptr);

    const std::vector<SellBuyPriceStruct>& rows() const { return mTable.rows(); }
    int startIndex() const { return mStartIndex; }
    // Rows per page and the two buttons, as the last drawing placed them.
    int nums() const { return mNums; }
    QRectF nextPageButton() const { return mButton1; }
    QRectF previousPageButton() const { return mButton2; }
    // What the page draws at its present size (and the rows per page and buttons it places).
    PanelDrawing drawing();

protected:
    void clearRows() override;
    void catchUpRows(const CompactDeals& day) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawButtons(PanelDrawing& drawing, const QRectF& bounds);
    void drawTable(PanelDrawing& drawing, const QRectF& bounds, qreal titleHeight);

    SellBuyPriceTable mTable;
    int mStartIndex = 0;
    int mNums = 0;
    QRectF mButton1;  // next page
    QRectF mButton2;  // previous page
    std::optional<QPointF> mButtonDownPoint;
};

}  // namespace nuvela
