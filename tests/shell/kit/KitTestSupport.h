#pragma once
// Helpers of the kit's widget tests: solid test pictures, pixels of a grabbed widget,
// waiting on the event loop.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

namespace nuvela::test {

QPixmap solidPixmap(const QSize& size, const QColor& color);
// The colour the widget shows at a point (its own coordinates), from QWidget::grab().
QColor pixelAt(QWidget& widget, const QPoint& point);
// Runs the event loop until the condition holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Shows a top-level widget and lets the platform settle.
void showAndSettle(QWidget& window);

}  // namespace nuvela::test
