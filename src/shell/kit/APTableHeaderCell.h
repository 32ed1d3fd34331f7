#pragma once
// One column title of a table header: its text, text colour, font and alignment over a
// background of its own (black unless set). The highlight state does not change the look.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace nuvela {

class APTableHeaderCell {
public:
    static constexpr int kTextInset = 3;  // pixels between the frame's sides and the text

    explicit APTableHeaderCell(QString title = {});

    const QString& title() const { return mTitle; }
    void setTitle(QString title) { mTitle = std::move(title); }
    const QColor& headerBackgroundColor() const { return mHeaderBackgroundColor; }
    void setHeaderBackgroundColor(const QColor& color) { mHeaderBackgroundColor = color; }
    const QColor& textColor() const { return mTextColor; }
    void setTextColor(const QColor& color) { mTextColor = color; }
    const QFont& font() const { return mFont; }
    void setFont(const QFont& font) { mFont = font; }
    Qt::Alignment alignment() const { return mAlignment; }
    void setAlignment(Qt::Alignment alignment) { mAlignment = alignment; }

    void drawWithFrame(QPainter& painter, const QRect& frame, bool highlighted = false) const;
    // The size the title needs: its width plus the insets, the font's height.
    QSize cellSize() const;

private:
    QString mTitle;
    QColor mHeaderBackgroundColor = Qt::black;
    QColor mTextColor = Qt::white;
    QFont mFont;
    Qt::Alignment mAlignment = Qt::AlignLeft;
};

}  // namespace nuvela
