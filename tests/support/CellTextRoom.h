#pragma once
// Whether a table cell's text reads whole where the view shows it: the text, measured in
// the cell's font to the fraction of a pixel (the view elides a text wider than its room
// by any fraction), must fit between the margins the style draws it inside (the focus
// frame's and one pixel, each side), and where the cell's alignment places it, it must
// stand inside the viewport (not under a scroll bar or past the edge).
#include <QFontMetricsF>
#include <QModelIndex>
#include <QStyle>
#include <QTableView>

#include <cmath>
#include <string>

namespace nuvela::test {

// Empty when the text of `index` reads whole; else what cuts it.
inline std::string cutCellText(const QTableView& table, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant fontValue = index.data(Qt::FontRole);
    const QFont font = fontValue.isValid() ? fontValue.value<QFont>() : table.font();
    const QVariant alignmentValue = index.data(Qt::TextAlignmentRole);
    const int alignment = alignmentValue.isValid() ? alignmentValue.toInt() : int(Qt::AlignLeft);
    const int margin = table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1;
    const QRect cell = table.visualRect(index);
    const int innerLeft = cell.left() + margin;
    const int innerRight = cell.right() + 1 - margin;
    const auto advance = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    const std::string what = "\"" + text.toStdString() + "\"";
    if (advance > innerRight - innerLeft)
        return what + " needs " + std::to_string(advance) + " px, its cell has " + std::to_string(innerRight - innerLeft);
    int left = innerLeft;
    if (alignment & Qt::AlignRight) left = innerRight - advance;
    else if (alignment & Qt::AlignHCenter) left = innerLeft + (innerRight - innerLeft - advance) / 2;
    const int shown = table.viewport()->width();
    if (left < 0 || left + advance > shown)
        return what + " stands at " + std::to_string(left) + " to " + std::to_string(left + advance) +
               " px, the viewport shows 0 to " + std::to_string(shown);
    return {};
}

}  // namespace nuvela::test
