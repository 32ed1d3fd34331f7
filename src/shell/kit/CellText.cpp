/*
 * Adds up a cell's width: an advance of 40.2, a focus margin of 2 and a shown grid give 41 + 6 + 1
 * = 48.
 */
#include "shell/kit/CellText.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace nuvela::CellText {

int widthNeeded(const QTableView& table, const QFontMetricsF& metrics, const QString& text) {
    const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    return static_cast<int>(std::ceil(metrics.horizontalAdvance(text))) + 2 * margin + (table.showGrid() ? 1 : 0);
}

}  // namespace nuvela::CellText
