#pragma once
// A button whose title is drawn in a colour of the caller's choice and changes colour as
// the mouse enters, presses and leaves. The cell holds the colours and the title colour;
// CustomButton installs a cell and tells it of the mouse. An unset colour leaves the title
// colour as it is. A press (with a push colour) or a highlight (with a hover colour) holds
// the look: leaving the button then keeps its colour until the highlight is taken off.
#include <QColor>
#include <QPushButton>

#include <functional>
#include <optional>

namespace nuvela {

class ColorButtonCell {
public:
    // The title colour; none until one is set.
    std::optional<QColor> textColor() const { return mTextColor; }
    void setTextColor(const QColor& colour);

    void mouseEntered();
    void mouseExited();
    void mouseDown();
    void mouseUp();
    void setHeightLight(bool on);
    bool isHeld() const { return mClick; }

    const std::optional<QColor>& normal() const { return mNormal; }
    void setNormal(const QColor& colour) { mNormal = colour; }
    const std::optional<QColor>& hover() const { return mHover; }
    void setHover(const QColor& colour) { mHover = colour; }
    const std::optional<QColor>& push() const { return mPush; }
    void setPush(const QColor& colour) { mPush = colour; }
    const std::optional<QColor>& disable() const { return mDisable; }  // kept; not applied
    void setDisable(const QColor& colour) { mDisable = colour; }

    // Told whenever the title colour changes (the button repaints).
    void setChanged(std::function<void()> changed) { mChanged = std::move(changed); }

private:
    void apply(const std::optional<QColor>& colour);

    bool mClick = false;
    std::optional<QColor> mNormal;
    std::optional<QColor> mHover;
    std::optional<QColor> mPush;
    std::optional<QColor> mDisable;
    std::optional<QColor> mTextColor;
    std::function<void()> mChanged;
};

// A borderless push button that draws its title right-aligned in its cell's colour; a
// title too wide for the button is drawn smaller (the font is set in pixels).
class CustomButton : public QPushButton {
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);

    ColorButtonCell& cell() { return mCell; }
    const ColorButtonCell& cell() const { return mCell; }
    void setHeightLight(bool on);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The title alone, right-aligned, in the cell's colour: no bezel.
    void paintEvent(QPaintEvent* event) override;

private:
    void showCellColour();

    ColorButtonCell mCell;
};

}  // namespace nuvela
