#pragma once
// A chart painter that records every operation instead of drawing, so that a test can
// check what a paint pass drew: which texts, where, in which colour and size, and with
// which pens.
#include "charts/kit/ChartPainter.h"
#include "charts/record/LabelPlace.h"
#include "shell/kit/APFont.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace nuvela::testing_charts {

struct RecordedLine {
    QPointF from, to;
    QColor color;
    qreal width;
    QVector<qreal> dash;
};

struct RecordedText {
    QPointF topLeft;
    QString text;
    QColor color;
    int pixelSize;
};

struct RecordedRect {
    QRectF rect;
    QColor color;
};

struct RecordedGradient {
    QRectF clip;
    QPointF start, end;
    QColor startColor, endColor;
    bool extendBefore, extendAfter;
};

class RecordingChartPainter final : public ChartPainter {
public:
    void strokeLine(QPointF from, QPointF to, const QColor& color, qreal width, const QVector<qreal>& dash) override {
        lines.push_back({from, to, color, width, dash});
    }
    void strokeRect(const QRectF& rect, const QColor& color) override { outlines.push_back({rect, color}); }
    void fillRect(const QRectF& rect, const QColor& color) override { fills.push_back({rect, color}); }
    void drawText(QPointF topLeft, const QString& text, const QColor& color, int pixelSize) override {
        texts.push_back({topLeft, text, color, pixelSize});
    }
    // Text widths as the system font measures them when `measuresFont`, else as
    // `widthPerCharacter` times the characters (0 unless a test sets it).
    qreal textWidth(const QString& text, int pixelSize) const override {
        if (measuresFont) return ChartFont::textWidth(text, pixelSize);
        return widthPerCharacter * text.size();
    }
    void fillGradient(const QRectF& clip, QPointF start, QPointF end, const QColor& startColor, const QColor& endColor,
                      bool extendBefore, bool extendAfter) override {
        gradients.push_back({clip, start, end, startColor, endColor, extendBefore, extendAfter});
    }

    // The box a recorded text covers: as wide as this painter measures it, as high as a line
    // of the system font of its size.
    QRectF boxOf(const RecordedText& text) const {
        const QFontMetricsF font(APFont::defaultFont(static_cast<float>(text.pixelSize)));
        return {text.topLeft, QSizeF(textWidth(text.text, text.pixelSize), font.height())};
    }

    // The text drawn with its top edge at y (the boxes draw one text per row).
    std::optional<RecordedText> textAt(qreal y) const {
        std::optional<RecordedText> found;
        for (const RecordedText& t : texts) {
            if (t.topLeft.y() == y) {
                if (found) return std::nullopt;  // two texts on one row: not what a box draws
                found = t;
            }
        }
        return found;
    }

    // The intraday and tick charts' cross-hair time, drawn last of all: it reads `time`, lies
    // whole inside a chart `width` by `height`, and is centred under the cross-hair's line at
    // `lineX` (those charts leave room for it at both ends).
    void expectCrossHairTime(const QString& time, qreal lineX, int width, int height) const {
        ASSERT_FALSE(texts.empty());
        const RecordedText& label = texts.back();
        EXPECT_EQ(label.text, time);
        const QRectF box = boxOf(label);
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), width);
        EXPECT_LE(box.bottom(), height);
        EXPECT_NEAR(box.center().x(), lineX, 1e-6);
    }

    // The intraday and tick charts' cross-hair time on the axis at `axisY` (the volume box's
    // bottom line), drawn last of all on a black box: the box covers the time, and every axis
    // label drawn before it (a text with its top on the axis) lies whole under the box or
    // clear of the time by the axis's gap, so that none shows a part beside the time
    // ("110:01") or runs into it. Returns how many labels the box hides.
    int expectAxisTimeCoversTheLabelsItMeets(qreal axisY) const {
        if (texts.empty() || fills.empty()) {
            ADD_FAILURE() << "no cross-hair time on a box";
            return 0;
        }
        const RecordedText& time = texts.back();
        const RecordedRect& box = fills.back();
        EXPECT_EQ(time.topLeft.y(), axisY);
        EXPECT_EQ(box.color, QColor(0, 0, 0));
        const QRectF timeBox = boxOf(time);
        EXPECT_LE(box.rect.left(), timeBox.left());
        EXPECT_GE(box.rect.right(), timeBox.right());
        EXPECT_LE(box.rect.top(), axisY + 1);
        int hidden = 0;
        for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
            if (texts[i].topLeft.y() != axisY) continue;
            const QRectF label = boxOf(texts[i]);
            const bool under = label.left() >= box.rect.left() && label.right() <= box.rect.right();
            // Beside the box, a label keeps the axis's gap from the time.
            const bool clear = label.right() + LabelPlace::kAxisGap <= timeBox.left() ||
                               label.left() >= timeBox.right() + LabelPlace::kAxisGap;
            EXPECT_TRUE(under || clear) << texts[i].text.toStdString() << " cut by the box under "
                                        << time.text.toStdString() << " or touching it";
            hidden += under;
        }
        return hidden;
    }

    // The chart's title, the first text drawn, runs into no other text.
    void expectTitleClearOfTheOtherTexts() const {
        ASSERT_FALSE(texts.empty());
        const QRectF title = boxOf(texts.front());
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_FALSE(title.intersects(boxOf(texts[i]))) << texts.front().text.toStdString() << " over "
                                                            << texts[i].text.toStdString();
    }

    // Whether text widths follow the system font.
    bool measuresFont = false;
    qreal widthPerCharacter = 0;
    std::vector<RecordedLine> lines;
    std::vector<RecordedRect> outlines;
    std::vector<RecordedRect> fills;
    std::vector<RecordedText> texts;
    std::vector<RecordedGradient> gradients;
};

// A time axis's labels, left to right: at least one, inside a chart `width` wide, and the
// axis's gap between any two.
inline void expectAxisLabelsApart(const std::vector<LabelPlace::Span>& labels, int width) {
    ASSERT_FALSE(labels.empty());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].left, 0);
        EXPECT_LE(labels[i].right(), width);
        if (i > 0) {
            EXPECT_GE(labels[i].left, labels[i - 1].right() + LabelPlace::kAxisGap) << i;
        }
    }
}

}  // namespace nuvela::testing_charts
