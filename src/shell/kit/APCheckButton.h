#pragma once
// A check box whose title is black text in the default font.
#include <QCheckBox>

namespace nuvela {

class APCheckButton : public QCheckBox {
    Q_OBJECT
public:
    explicit APCheckButton(QWidget* parent = nullptr);
    APCheckButton(const QRect& frame, QWidget* parent);

    void setTextColor(const QColor& color);
};

}  // namespace nuvela
