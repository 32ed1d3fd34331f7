#pragma once
// An image button: its normal image, the image while the pointer is over it and the image
// while it is held down. The picture always follows the pointer: held down and inside it
// shows the press image, dragged outside the normal one, and after the release the hover
// image when the pointer is still over it. Without a hover or press image the normal one
// stays. A button with a title draws it centred over the image.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace nuvela {

class APButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Normal, Entered, Down };

    explicit APButton(QWidget* parent = nullptr);
    APButton(const QRect& frame, QWidget* parent);
    // Placed at the point with the image's size, the image as its normal image.
    APButton(const QPoint& point, const QPixmap& image, QWidget* parent);

    const QPixmap& normalImage() const { return mNormalImage; }
    void setNormalImage(const QPixmap& image);
    const QPixmap& mouseEnteredImage() const { return mMouseEnteredImage; }
    void setMouseEnteredImage(const QPixmap& image);
    const QPixmap& mouseDownImage() const { return mMouseDownImage; }
    void setMouseDownImage(const QPixmap& image);

    void setTitleColor(const QColor& color);
    const QColor& titleColor() const { return mTitleColor; }

    Look look() const;  // which of the three pictures shows now
    const QPixmap& currentImage() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setPointerInside(bool inside);

    QPixmap mNormalImage;
    QPixmap mMouseEnteredImage;
    QPixmap mMouseDownImage;
    QColor mTitleColor = Qt::black;
    bool mPointerInside = false;
};

}  // namespace nuvela
