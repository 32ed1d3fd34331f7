#pragma once
// A plain, non-editable text on a clear background.
#include <QLabel>

namespace nuvela {

class APLabel : public QLabel {
    Q_OBJECT
public:
    // Alignment values of the design: 0 left, 1 right, 2 centre, 3 justified, 4 natural.
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kCenter = 2;

    explicit APLabel(QWidget* parent = nullptr);
    APLabel(const QRect& frame, QWidget* parent);

    void setTextSide(int alignment);
    void setTextColor(const QColor& color);
};

}  // namespace nuvela
