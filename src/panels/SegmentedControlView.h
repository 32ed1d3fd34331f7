#pragma once
// A small tab bar: one toggle button per title, in a row (direction 0) or a column
// (direction 1). Exactly one title is selected; the selected title and the one under the
// pointer are drawn orange over the alternate image, the others in the title colour over
// the image (or the bar's background when there is none). Choosing a title selects it and
// calls the bar's action, also when it was already selected.
//
// Buttons are as wide as the sample text "你好你好你好呀" in the title font: in a row
// they start 10 px in, 5 px apart, as high as the bar; in a column each is six sample
// heights tall, the first at the top and each next one 5 px into the one above. A row too
// narrow for buttons that wide shares its width among them, every title still whole.
#include "panels/ToggleImageButton.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace nuvela {

class SegmentButton;

class SegmentedControlView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    static constexpr const char* kSampleText = "你好你好你好呀";

    using Action = std::function<void(SegmentedControlView& sender)>;

    SegmentedControlView(const QRect& frame, const QStringList& titles, const QPixmap& image,
                         const QPixmap& alternateImage, int direction, QWidget* parent = nullptr);
    ~SegmentedControlView() override;

    void setAction(Action action) { mAction = std::move(action); }
    int getSelected() const { return mSelectedIndex; }
    // Selects the index (a negative one selects 0, one past the end the last), calls the
    // action, then restyles.
    void setSelected(int index);
    void clickAction(int tag) { setSelected(tag); }

    const QColor& backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const QColor& color);
    const QColor& foregroundColor() const { return mForegroundColor; }
    void setForegroundColor(const QColor& color);
    const QFont& textFont() const { return mTextFont; }
    void setTextFont(const QFont& font);
    // Take effect at the next rebuild (a colour or font change).
    const QPixmap& image() const { return mImage; }
    void setImage(const QPixmap& image) { mImage = image; }
    const QPixmap& alternateImage() const { return mAlternateImage; }
    void setAlternateImage(const QPixmap& image) { mAlternateImage = image; }

    int direction() const { return mDirection; }
    const QStringList& titles() const { return mTitles; }
    const std::vector<SegmentButton*>& buttons() const { return mButtons; }
    int hoveredIndex() const { return mHovered; }  // -1: the pointer is over no title

    // Hover styling, from the buttons' enter and leave events.
    void pointerEntered(int index);
    void pointerLeft(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initSubViews();
    void placeButtons();
    int rowButtonWidth(int sampleWidth) const;
    void setSubViews();

    QStringList mTitles;
    QPixmap mImage;
    QPixmap mAlternateImage;
    int mDirection;
    QColor mBackgroundColor;
    QColor mForegroundColor;
    QFont mTextFont;
    int mSelectedIndex = 0;
    int mHovered = -1;
    Action mAction;
    std::vector<SegmentButton*> mButtons;  // children of this widget
};

// One title of the bar; tells the bar when the pointer enters or leaves it.
class SegmentButton : public ToggleImageButton {
    Q_OBJECT
public:
    SegmentButton(int tag, SegmentedControlView& owner);
    int tag() const { return mTag; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int mTag;
    SegmentedControlView& mOwner;
};

}  // namespace nuvela
