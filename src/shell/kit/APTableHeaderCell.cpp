/*
 * Draws and measures one header title from the cell's own font, colours and alignment.
 */
#include "shell/kit/APTableHeaderCell.h"

#include "shell/kit/APFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace nuvela {

APTableHeaderCell::APTableHeaderCell(QString title) : mTitle(std::move(title)), mFont(APFont::defaultFont()) {}

void APTableHeaderCell::drawWithFrame(QPainter& painter, const QRect& frame, bool) const {
    // The painter belongs to the caller, so its font, pen and hints are put back afterwards.
    painter.save();
    painter.fillRect(frame, mHeaderBackgroundColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(mFont);
    painter.setPen(mTextColor);
    const QRect textFrame = frame.adjusted(kTextInset, 0, -kTextInset, 0);
    // Only the horizontal part of the alignment counts: right and top is drawn as right and
    // vertically centred.
    painter.drawText(textFrame, static_cast<int>((mAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), mTitle);
    painter.restore();
}

QSize APTableHeaderCell::cellSize() const {
    const QFontMetrics metrics(mFont);
    // A title 40 pixels wide asks for 46, with 3 on each side.
    return QSize(metrics.horizontalAdvance(mTitle) + 2 * kTextInset, metrics.height());
}

}  // namespace nuvela
