#pragma once
// The floating K-line bar box: date, time of day or weekday, open, high, low, close,
// volume, open interest, settlement, and the change and change percent of one bar
// against a reference close (the previous bar's). It paints only what it was last given,
// in the form the chart's room allows (BarBoxLayout); the K-line chart feeds it from its
// own paint pass, places, shows and hides it. Clicks and moves over it go on to the chart.
// GUI thread only.
#include "charts/kit/ChartPainter.h"
#include "charts/record/BarBoxLayout.h"
#include "quote/messages/TKLine.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace nuvela {

class LeftHQView : public QWidget {
    Q_OBJECT
public:
    // K-line periods from this one on (day, week, month, quarter, year) show the weekday
    // instead of the time of day.
    static constexpr int32_t kFirstDayPeriod = 21;

    // Where the K-line chart places it: over its price pane, at the design's size where
    // the chart holds it.
    static QRect defaultFrame() { return QRect(1, 20, 90, 360); }
    // The form that keeps every row inside a chart of that size, and the frame it takes
    // there; none where no form fits.
    static std::optional<BarBoxLayout> formFor(const QSize& chart);
    static QRect frameOf(const BarBoxLayout& form);
    // The width a column needs for a row on one line: the widest label and an eight-digit
    // value at the one-line size, with their margins.
    static qreal oneLineWidth();

    const BarBoxLayout& form() const { return mForm; }
    // Takes the form; the caller gives the box its frame (frameOf).
    void setForm(const BarBoxLayout& form);

    explicit LeftHQView(QWidget* parent = nullptr);
    LeftHQView(const QRect& frame, QWidget* parent);

    // The bar, its reference close (0: none, as for the first bar) and the chart's
    // K-line period. Does not repaint: call update().
    void setKlineData(const _tKLine& bar, int64_t closePrice, int32_t type);

    // Hides the box and drops the bar it showed (another product's prices must not
    // reappear with the next show).
    void forget();

    const _tKLine& shownBar() const { return m_kLine; }
    int64_t referenceClose() const { return foreClosePrice; }
    int32_t periodType() const { return m_kLineType; }

    // The change percent text: "↑1.50%", "↓-1.00%", "0.00%", or "--" without a reference.
    static QString changePercentText(int64_t close, int64_t reference);

    // Paints the contents; the selected product gives the decimals.
    void layOut(ChartPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    _tKLine m_kLine;
    int64_t foreClosePrice = 0;
    int32_t m_kLineType = 0;
    BarBoxLayout mForm = BarBoxLayout::full();
};

}  // namespace nuvela
