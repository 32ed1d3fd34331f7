#pragma once
// The plain view every page and panel derives from: fills itself with its background
// colour when one is set and draws nothing otherwise. Presses on it go on to its window,
// so a frameless window can be dragged by it.
#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

class QMessageBox;

namespace nuvela {

class APView : public QWidget {
    Q_OBJECT
public:
    explicit APView(QWidget* parent = nullptr);
    APView(const QRect& frame, QWidget* parent);
    ~APView() override;

    const std::optional<QColor>& backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(std::optional<QColor> color);

    static float getRightX(const QRectF& rect) { return static_cast<float>(rect.x() + rect.width()); }
    static float getBottomY(const QRectF& rect) { return static_cast<float>(rect.y() + rect.height()); }

    // A window-modal message over the active window (this view's window when none is
    // active) with one button "确定"; returns at once, nothing is called back.
    void showAlert(const QString& title, const QString& message);
    // A new image of that size into which the whole source is drawn scaled to fill it.
    static QPixmap transformImage(const QPixmap& image, const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> mBackgroundColor;
    std::unique_ptr<QMessageBox> mAlert;
};

}  // namespace nuvela
