/*
 * Keeps a set of buttons in step with two indices, the selected one and the hovered one.
 * Construction and the colour and font setters run initSubViews, which recreates and places the
 * buttons, and then setSubViews, which styles them; the order matters because styling works on the
 * buttons that exist at that moment. A click reaches setSelected through clickAction, and each
 * button reports the pointer back through pointerEntered and pointerLeft. A resize places the
 * existing buttons again without rebuilding them.
 */
#include "panels/SegmentedControlView.h"

#include "platform/MainThread.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace nuvela {

namespace {

constexpr int kFirstX = 10;
constexpr int kGap = 5;
constexpr int kColumnHeightInLines = 6;
constexpr int kColumnOverlap = 5;
constexpr int kTitleSize = 12;
constexpr int kTitlePadding = 8;  // around a title in a button of a narrow row

}  // namespace

SegmentedControlView::SegmentedControlView(const QRect& frame, const QStringList& titles, const QPixmap& image,
                                           const QPixmap& alternateImage, int direction, QWidget* parent)
    : QWidget(parent),
      mTitles(titles),
      mImage(image),
      mAlternateImage(alternateImage),
      mDirection(direction),
      mBackgroundColor(CocoaColor::deviceRGB(0.2, 0.2, 0.2)),
      mForegroundColor(CocoaColor::whiteColor()),
      mTextFont(APFont::defaultFont(kTitleSize)) {
    // The geometry comes first because placeButtons, called from initSubViews, reads width() and
    // height().
    setGeometry(frame);
    initSubViews();
    setSubViews();
}

SegmentedControlView::~SegmentedControlView() = default;

// With no buttons there is no upper bound to apply: a positive index is stored as given, and
// setSubViews then returns without styling.
void SegmentedControlView::setSelected(int index) {
    assertGuiThread();
    index = std::max(index, 0);
    if (!mButtons.empty()) index = std::min(index, static_cast<int>(mButtons.size()) - 1);
    mSelectedIndex = index;
    // The action runs after the index is stored, so getSelected() gives it the new value, but
    // before the buttons are restyled.
    if (mAction) mAction(*this);
    setSubViews();
}

void SegmentedControlView::setBackgroundColor(const QColor& color) {
    mBackgroundColor = color;
    initSubViews();
    setSubViews();
}

void SegmentedControlView::setForegroundColor(const QColor& color) {
    mForegroundColor = color;
    initSubViews();
    setSubViews();
}

void SegmentedControlView::setTextFont(const QFont& font) {
    mTextFont = font;
    initSubViews();
    setSubViews();
}

void SegmentedControlView::initSubViews() {
    for (SegmentButton* button : mButtons) delete button;
    mButtons.clear();
    for (int i = 0; i < mTitles.size(); ++i) {
        auto* button = new SegmentButton(i, *this);
        button->setText(mTitles[i]);
        button->setFont(mTextFont);
        button->setImages(mImage, mAlternateImage);
        button->setChecked(i == mSelectedIndex);
        // The index is captured by value, so each button keeps its own position after the loop has
        // moved on.
        connect(button, &QAbstractButton::clicked, this, [this, i] { clickAction(i); });
        mButtons.push_back(button);
    }
    placeButtons();
    // Later buttons overlap the earlier ones in a column: the selected one goes on top.
    update();
}

// In a row the buttons are as wide as the sample text where the bar holds them so; a
// narrower bar shares its width among them, each still as wide as the widest title needs,
// so that every title reads whole and every one can be chosen.
int SegmentedControlView::rowButtonWidth(int sampleWidth) const {
    const int count = static_cast<int>(mButtons.size());
    // The room left after both margins and the gaps. Four buttons in a bar of 335 px have 335 - 20
    // - 15 = 300 px; with a sample width of 98 they need 392, so each gets 300 / 4 = 75, provided
    // the widest title plus padding is no more than that.
    const int room = width() - 2 * kFirstX - (count - 1) * kGap;
    if (count == 0 || count * sampleWidth <= room) return sampleWidth;
    const QFontMetrics metrics(mTextFont);
    int widest = 0;
    for (const QString& title : mTitles) widest = std::max(widest, metrics.horizontalAdvance(title));
    return std::min(sampleWidth, std::max(room / count, widest + kTitlePadding));
}

void SegmentedControlView::placeButtons() {
    const QSize sample = QFontMetrics(mTextFont).size(Qt::TextSingleLine, QString::fromUtf8(kSampleText));
    const int lineHeight = sample.height() * kColumnHeightInLines;
    const int buttonWidth = rowButtonWidth(sample.width());
    int x = kFirstX;
    int y = 0;
    for (SegmentButton* button : mButtons) {
        if (mDirection == kHorizontal) {
            button->setGeometry(x, 0, buttonWidth, height());
            x += buttonWidth + kGap;
        } else if (mDirection == kVertical) {
            button->setGeometry(0, y, width(), lineHeight);
            y += lineHeight - kColumnOverlap;
        } else {
            button->hide();  // made, but not placed in the bar
            continue;
        }
        // A child created after its parent is already visible stays hidden until it is shown,
        // which is the case after a rebuild.
        button->show();
    }
}

void SegmentedControlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void SegmentedControlView::setSubViews() {
    const int count = static_cast<int>(mButtons.size());
    if (mSelectedIndex < 0 || mSelectedIndex >= count) return;
    for (int i = 0; i < count; ++i) {
        const bool on = i == mSelectedIndex || i == mHovered;
        // The checked state is set on every button, because a checkable button flips itself when
        // clicked: a second click on the selected title would otherwise leave it off.
        mButtons[static_cast<std::size_t>(i)]->setChecked(on);
        mButtons[static_cast<std::size_t>(i)]->setTitleColor(on ? CocoaColor::orangeColor() : mForegroundColor);
    }
    mButtons[static_cast<std::size_t>(mSelectedIndex)]->raise();
    update();
}

void SegmentedControlView::pointerEntered(int index) {
    mHovered = index;
    setSubViews();
}

void SegmentedControlView::pointerLeft(int index) {
    // A leave clears the hover just for the button still recorded, so a late leave from button 1
    // does not wipe out an enter already noted for button 2.
    if (mHovered == index) mHovered = -1;
    setSubViews();
}

void SegmentedControlView::leaveEvent(QEvent* event) {
    mHovered = -1;
    setSubViews();
    QWidget::leaveEvent(event);
}

void SegmentedControlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mBackgroundColor);
}

// The owner is also the parent, so the reference stays valid for the button's whole life as its
// child.
SegmentButton::SegmentButton(int tag, SegmentedControlView& owner) : ToggleImageButton(&owner), mTag(tag), mOwner(owner) {
    setTitleColor(owner.foregroundColor());
}

void SegmentButton::enterEvent(QEnterEvent* event) {
    mOwner.pointerEntered(mTag);
    ToggleImageButton::enterEvent(event);
}

void SegmentButton::leaveEvent(QEvent* event) {
    mOwner.pointerLeft(mTag);
    ToggleImageButton::leaveEvent(event);
}

}  // namespace nuvela
