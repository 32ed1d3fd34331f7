#pragma once
// Panes stacked top to bottom with a 10-pixel divider. Nothing is drawn but the
// background colour, the divider included. Presses on it do not drag the window.
#include <QColor>
#include <QSplitter>

#include <optional>

namespace nuvela {

class APSplitView : public QSplitter {
    Q_OBJECT
public:
    static constexpr int kDividerThickness = 10;

    explicit APSplitView(QWidget* parent = nullptr);
    APSplitView(const QRect& frame, QWidget* parent);

    const std::optional<QColor>& backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(std::optional<QColor> color);
    int dividerThickness() const { return handleWidth(); }

protected:
    QSplitterHandle* createHandle() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<QColor> mBackgroundColor;
};

}  // namespace nuvela
