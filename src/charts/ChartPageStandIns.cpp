#include "charts/ChartPageStandIns.h"

#include <QPaintEvent>
#include <QPainter>

namespace nuvela {

namespace {

const QColor kBorder(128, 128, 128);       // the named gray
const QColor kColumnBackground(20, 20, 20);

}  // namespace

EmptyChartFrame::EmptyChartFrame(QWidget* parent) : QWidget(parent) {}

void EmptyChartFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (width() < 2 || height() < 2) return;
    painter.setPen(kBorder);
    // drawRect draws its right and bottom lines at x + width and y + height, so 100 by 50 needs 99
    // and 49 to stay inside.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

PlainColumn::PlainColumn(QWidget* parent) : QWidget(parent) {}

void PlainColumn::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kColumnBackground);
    painter.setPen(kBorder);
    painter.drawLine(0, 0, 0, height() - 1);
}

}  // namespace nuvela
