/*
 * Paints a table of price ticks by hand, with a title row above the data. The setters store what
 * they are given and ask for a repaint; paintEvent then walks the rows that fit and paintRow lays
 * out one row from columns() and columnWidths(). These two must return lists of equal length for
 * each column set, as paintRow walks them with one index. Row 0 is the title row throughout, so
 * data row n is mRows[n - 1].
 */
#include "panels/PulsateTableView.h"

#include "shell/kit/CocoaColor.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace nuvela {

namespace {

constexpr int kCellMargin = 2;

QColor toneColor(TickPriceTone tone) {
    switch (tone) {
        case TickPriceTone::Up: return CocoaColor::redColor();
        case TickPriceTone::Down: return CocoaColor::greenColor();
        case TickPriceTone::Equal: break;
    }
    // Reached for an equal price, and also for a value outside the enum.
    return CocoaColor::yellowColor();
}

QColor arrowColor(TickArrow arrow) {
    switch (arrow) {
        case TickArrow::Up: return CocoaColor::redColor();
        case TickArrow::Down: return CocoaColor::greenColor();
        case TickArrow::Flat: break;
    }
    return CocoaColor::whiteColor();
}

}  // namespace

PulsateTableView::PulsateTableView(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PulsateTableView::setColumnSet(int columns) {
    // Any other count is ignored and the present set stays.
    if (columns != 3 && columns != 4 && columns != 5) return;
    mColumnSet = columns;
    update();
}

std::vector<PulsateTableView::Column> PulsateTableView::columns() const {
    switch (mColumnSet) {
        case 5: return {kTime, kPrice, kVolume, kOpened, kClosed};
        case 4: return {kTime, kPrice, kVolume, kNature};
        default: return {kTime, kPrice, kVolume};
    }
}

// Widths follow the widget at each paint. Integer division can leave a few pixels unused on the
// right: 301 wide in three columns gives 100 each and 1 over.
std::vector<int> PulsateTableView::columnWidths() const {
    const int w = width();
    switch (mColumnSet) {
        case 5: {
            const int rest = (w - kTimeColumnWidth) / 4;
            return {kTimeColumnWidth, rest, rest, rest, rest};
        }
        case 4: {
            const int rest = (w - kTimeColumnWidth) / 3;
            // The last column takes 20 pixels from the volume column, so the sum stays the same.
            return {kTimeColumnWidth, rest, rest - 20, rest + 20};
        }
        default: return {w / 3, w / 3, w / 3};
    }
}

void PulsateTableView::setTitles(QStringList titles) {
    mTitles = std::move(titles);
    update();
}

void PulsateTableView::setRows(const std::vector<TickRow>& rows) {
    mRows = rows;
    update();
}

void PulsateTableView::setCellFont(const QFont& font) {
    mFont = font;
    update();
}

int PulsateTableView::rowHeight() const { return QFontMetrics(mFont).height() + 3; }

QString PulsateTableView::cellText(int row, Column column) const {
    // The column's enum value is the index into the titles, not its place on screen, so titles
    // must come in enum order; a missing one is drawn empty.
    if (row == 0) return column < mTitles.size() ? mTitles[column] : QString();
    if (row < 0 || row > static_cast<int>(mRows.size())) return {};
    const TickRow& tick = mRows[static_cast<std::size_t>(row - 1)];
    switch (column) {
        case kTime: return QString::fromStdString(tick.timeText);
        case kPrice: return QString::fromStdString(tick.priceText);
        // paintRow draws this cell in two parts for the colours, so a change to the text here must
        // be made there too.
        case kVolume: return QString::fromStdString(tick.volumeText()) + QString::fromUtf8(TickRow::arrowText(tick.arrow));
        case kOpened: return QString::fromStdString(tick.openedText());
        case kClosed: return QString::fromStdString(tick.closedText());
        case kNature: return QString::fromStdString(tick.natureText);
    }
    return {};
}

void PulsateTableView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CocoaColor::blackColor());
    painter.setFont(mFont);
    const int pitch = rowHeight();
    for (int row = 0; row <= static_cast<int>(mRows.size()); ++row) {
        const int top = row * pitch;
        // A row cut by the lower edge is still drawn: with a pitch of 20 and a height of 50, rows
        // start at 0, 20 and 40, and the one at 60 ends the walk.
        if (top >= height()) break;
        paintRow(painter, row, top);
    }
}

void PulsateTableView::paintRow(QPainter& painter, int row, int top) {
    const std::vector<Column> shown = columns();
    const std::vector<int> widths = columnWidths();
    const int pitch = rowHeight();
    int left = 0;
    for (std::size_t n = 0; n < shown.size(); ++n) {
        const QRect cell(left + kCellMargin, top, std::max(widths[n] - kCellMargin, 0), pitch);
        // Advanced before the volume branch, whose `continue` would otherwise leave the next
        // column on top of this one.
        left += widths[n];
        const Column column = shown[n];
        QColor color = CocoaColor::whiteColor();
        if (row > 0 && column == kPrice) color = toneColor(mRows[static_cast<std::size_t>(row - 1)].priceTone);
        if (row > 0 && column == kVolume) {
            // The number in white, the arrow after it in the colour of its side.
            const TickRow& tick = mRows[static_cast<std::size_t>(row - 1)];
            const QString number = QString::fromStdString(tick.volumeText());
            painter.setPen(CocoaColor::whiteColor());
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, number);
            QRect arrowCell = cell;
            // The arrow starts where the number ends, measured in mFont, the font paintEvent has
            // set on the painter.
            arrowCell.setLeft(cell.left() + QFontMetrics(mFont).horizontalAdvance(number));
            painter.setPen(arrowColor(tick.arrow));
            painter.drawText(arrowCell, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(TickRow::arrowText(tick.arrow)));
            continue;
        }
        painter.setPen(color);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, cellText(row, column));
    }
}

void PulsateTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Called on every resize, also when only the width has changed.
    if (mHeightChanged) mHeightChanged();
}

void PulsateTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (mMenu) mMenu->popup(event->globalPos());
    // Accepted even without a menu, so the event does not go on to the parent.
    event->accept();
}

}  // namespace nuvela
