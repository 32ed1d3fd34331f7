#pragma once
// A borderless toggle button: its alternate image while on, its image while off (each
// stretched to the button), and its title centred on top in the title colour. A title
// too wide for the button is drawn one character a line.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace nuvela {

class ToggleImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleImageButton(QWidget* parent = nullptr);

    const QColor& titleColor() const { return mTitleColor; }
    void setTitleColor(const QColor& color);
    void setImages(const QPixmap& image, const QPixmap& alternateImage);
    const QPixmap& image() const { return mImage; }
    const QPixmap& alternateImage() const { return mAlternateImage; }
    const QPixmap& currentImage() const { return isChecked() ? mAlternateImage : mImage; }
    bool stacksTitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
    QPixmap mAlternateImage;
    QColor mTitleColor = Qt::white;
};

}  // namespace nuvela
