#pragma once
// The floating detail box of the intraday and tick charts: date, time, last price,
// change and average against a reference price, volume and open interest of the point
// under the cross-hair. It paints only what it was last given; the chart feeds it from
// its own paint pass, shows and hides it. Clicks and moves over it go on to the chart.
// GUI thread only.
#include "charts/kit/ChartPainter.h"
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"

#include <QRect>
#include <QWidget>

#include <cstdint>

namespace nuvela {

class LeftDetView : public QWidget {
    Q_OBJECT
public:
    // Where the charts place it: over the left of the price area.
    static QRect defaultFrame() { return QRect(1, 20, 90, 250); }

    explicit LeftDetView(QWidget* parent = nullptr);
    LeftDetView(const QRect& frame, QWidget* parent);

    // A minute record (intraday chart): its first seven fields replace the shown ones; the
    // tick-only fields keep their values. Neither setter repaints: call update().
    void setKlineData(const _tAcceptMinHQ& minute, int64_t price);
    // A whole tick record (tick chart).
    void setKlineDataDaily(const _tAcceptDailyHQ& tick, int64_t price);

    // Hides the box and drops the record it showed (another product's prices must not
    // reappear with the next show).
    void forget();

    const _tAcceptDailyHQ& shownRecord() const { return m_acptHq; }
    int64_t referencePrice() const { return m_baseP; }

    // Paints the contents (outline, texts) in the box's own size; the selected product
    // gives the decimals. A reference of 0 has no change to show: "--".
    void layOut(ChartPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    _tAcceptDailyHQ m_acptHq;
    int64_t m_baseP = 0;
};

}  // namespace nuvela
