#pragma once
// The spinning wheel of a busy indicator: twelve spokes, one brighter spoke turning round
// while it runs. Its timer runs only between startAnimation and stopAnimation.
#include <QColor>
#include <QTimer>
#include <QWidget>

namespace nuvela {

class APSpinner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpokes = 12;

    explicit APSpinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return mTimer.isActive(); }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer mTimer;
    int mStep = 0;
    QColor mColor = Qt::darkGray;
};

}  // namespace nuvela
