#pragma once
// The width a cell of a table view needs to show a text whole: the text's advance in the
// cell's font, to the next whole pixel (the view elides a text wider than its room by any
// fraction), the margins the style draws it inside (the focus frame's and one pixel, each
// side) and the grid line the view draws at the cell's right.
#include <QString>

class QFontMetricsF;
class QTableView;

namespace nuvela::CellText {

int widthNeeded(const QTableView& table, const QFontMetricsF& metrics, const QString& text);

}  // namespace nuvela::CellText
