/*
 * Animates a wheel of spokes by moving one step per timer tick and repainting. paintEvent derives
 * the opacity of each spoke from its distance behind mStep, so the step is the only animation
 * state. Stopping leaves mStep alone, and a restart continues from there.
 */
#include "shell/kit/APSpinner.h"

#include <QPainter>

#include <algorithm>

namespace nuvela {

namespace {
// With 12 spokes a full turn takes 12 x 80 = 960 ms.
constexpr int kStepMilliseconds = 80;
}

APSpinner::APSpinner(QWidget* parent) : QWidget(parent) {
    mTimer.setInterval(kStepMilliseconds);
    QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void APSpinner::startAnimation() { mTimer.start(); }

void APSpinner::stopAnimation() { mTimer.stop(); }

void APSpinner::setColor(const QColor& color) {
    mColor = color;
    update();
}

void APSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.45;
    QPen pen(mColor, std::max<qreal>(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is solid; the ones behind it fade out.
        const int age = (mStep - i + kSpokes) % kSpokes;
        QColor color = mColor;
        // Age 0 is fully opaque and age 3 gets 0.75. Age 11 would get about 0.08 and is raised to
        // 0.15 so that the spoke stays visible.
        color.setAlphaF(std::max(0.15, 1.0 - age / static_cast<qreal>(kSpokes)));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        // The round cap reaches half a pen width past the end point, so the line stops that much
        // short of the edge.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + pen.widthF() / 2));
        painter.restore();
    }
}

}  // namespace nuvela
