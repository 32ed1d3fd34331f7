#pragma once
// A picture scaled into its frame. Presses go on to the window (it can be dragged by it).
#include <QPixmap>
#include <QWidget>

namespace nuvela {

class APImageView : public QWidget {
    Q_OBJECT
public:
    explicit APImageView(QWidget* parent = nullptr);
    APImageView(const QRect& frame, QWidget* parent);

    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
};

}  // namespace nuvela
