/*
 * Lays out a scrollable row of tab buttons from a list of titles. initSubViewss builds the
 * buttons, whose tag equals their index in the titles, and setSubViewss derives the shown range
 * from mIndex, mNums and the current size, then places and stacks them. Clicks, arrows, setters
 * and resizes change a little state and end in setSubViewss, so the layout is decided in one
 * place. The buttons must exist before a layout, since it looks them up by index.
 */
#include "shell/kit/TabsView.h"

#include "shell/kit/APButton.h"
#include "shell/kit/APFont.h"
#include "shell/kit/BundleImage.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/TabsViewActionDelegate.h"
#include "shell/kit/TabsViewButton.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace nuvela {

namespace {

std::unique_ptr<APButton> makeArrow(const char* image, const char* pressedImage, QWidget* parent) {
    auto arrow = std::make_unique<APButton>(parent);
    arrow->setNormalImage(BundleImage::named(image));
    arrow->setMouseDownImage(BundleImage::named(pressedImage));
    return arrow;
}

}  // namespace

TabsView::TabsView(const QRect& frame, const QStringList& titles, QWidget* parent)
    : QWidget(parent),
      mBackgroundColor(CocoaColor::deviceRGB(0.18, 0.18, 0.18)),
      mForegroundColor(CocoaColor::whiteColor()),
      mTextFont(APFont::defaultFont(12)),
      mTitleArray(titles) {
    setGeometry(frame);
    mLeftArrow = makeArrow("baojia_tabs_left", "baojia_tabs_left_press", this);
    mRightArrow = makeArrow("baojia_tabs_right", "baojia_tabs_right_press", this);
    QObject::connect(mLeftArrow.get(), &QAbstractButton::clicked, this, [this] { leftClickAction(); });
    QObject::connect(mRightArrow.get(), &QAbstractButton::clicked, this, [this] { rightClickAction(); });
    initSubViewss();
    setSubViewss();
}

TabsView::~TabsView() = default;

qreal TabsView::tabWidth() const {
    return QFontMetricsF(mTextFont).horizontalAdvance(QString::fromUtf8(kTabWidthText));
}

TabsViewButton* TabsView::tabButton(int tag) const {
    if (tag < 0 || tag >= static_cast<int>(mTabsViewArray.size())) return nullptr;
    return mTabsViewArray[static_cast<std::size_t>(tag)].get();
}

// Destroys the old buttons at once, so pointers taken earlier from tabButton are no longer good.
// The new ones stay hidden until setSubViewss places them.
void TabsView::initSubViewss() {
    mTabsViewArray.clear();
    const QPixmap image = BundleImage::named("baojia_tabs_noselected");
    const QPixmap selectedImage = BundleImage::named("baojia_tabs_selected");
    for (int i = 0; i < tabCount(); ++i) {
        auto button = std::make_unique<TabsViewButton>(i, mTitleArray[i], this);
        button->setImages(image, selectedImage);
        button->setTitleLook(mTextFont, mForegroundColor);
        button->setSelectedTab(i == mSelectedIndex);
        button->hide();
        QObject::connect(button.get(), &QAbstractButton::clicked, this, [this, i] { clickAction(i); });
        mTabsViewArray.push_back(std::move(button));
    }
}

// Tabs counted while the right edge stays strictly left of the arrows: the first takes a
// whole tab width, every further one three quarters of it.
int TabsView::countFittingTabs() const {
    // With width 400, height 24 and tabs 84 wide, room is 352; the right edges 84, 147, 210, 273
    // and 336 fit and 399 does not, so the count is 5.
    const qreal t = std::max<qreal>(tabWidth(), 1.0);
    const qreal room = width() - 2.0 * height();
    int count = 0;
    for (qreal right = t; right < room && count < tabCount(); right += t * 0.75) ++count;
    return count;
}

void TabsView::setSubViewss() {
    const int w = width();
    const int h = height();
    mLeftArrow->setGeometry(w - 2 * h, 0, h, h);
    mRightArrow->setGeometry(w - h, 0, h, h);

    const int total = tabCount();
    mNums = countFittingTabs();
    if (mNums >= total) {
        mNums = total;
        mIndex = 0;
    } else {
        mNums = std::max(mNums, 1);  // even a strip narrower than one tab shows one
        // Here total is at least 1 and mNums does not exceed it, so the bounds are in order. With
        // 8 titles and 5 shown, mIndex ends between 0 and 3.
        mIndex = std::clamp(mIndex, 0, total - mNums);
    }

    const qreal t = tabWidth();
    for (auto& button : mTabsViewArray) button->hide();
    for (int k = 0; k < mNums; ++k) {
        const qreal x = k * (t - t / 4.0);
        TabsViewButton* button = tabButton(mIndex + k);
        button->setGeometry(static_cast<int>(std::lround(x)), 0, static_cast<int>(std::lround(t)), h);
        button->show();
    }
    // Raised right to left, so that each tab covers the one on its right.
    for (int k = mNums - 1; k >= 0; --k) tabButton(mIndex + k)->raise();
    for (auto& button : mTabsViewArray) button->setSelectedTab(button->tag() == mSelectedIndex);
    // Raised after the loop to lie over both neighbours; the range test also keeps a selected
    // index that has no button from being dereferenced.
    if (mSelectedIndex >= mIndex && mSelectedIndex < mIndex + mNums) tabButton(mSelectedIndex)->raise();
    mLeftArrow->raise();
    mRightArrow->raise();
    update();
}

// A hidden tab becomes the first shown, unless that would leave a gap at the end: with 8 titles
// and 5 shown, selecting 6 starts the range at 3. The index is not range-checked; one outside the
// titles marks no tab as selected.
void TabsView::setSelected(int selected) {
    mSelectedIndex = selected;
    const int total = tabCount();
    int first = selected;
    if (selected < 0)
        first = 0;
    else if (selected + mNums >= total)
        first = total - mNums;
    const bool shown = mIndex <= selected && selected < mIndex + mNums;
    if (!shown) mIndex = std::max(first, 0);
    setSubViewss();
}

// The delegate hears of the click after the new layout, and also when the tab was already
// selected.
void TabsView::clickAction(int tag) {
    setSelected(tag);
    if (mDelegate) mDelegate->tabsViewActionPerformed(mSelectedIndex);
}

void TabsView::leftClickAction() {
    if (mIndex >= 1) --mIndex;
    setSubViewss();
}

void TabsView::rightClickAction() {
    if (mIndex + mNums < tabCount()) ++mIndex;
    setSubViewss();
}

void TabsView::setBackgroundColor(const QColor& color) {
    mBackgroundColor = color;
    initSubViewss();
    setSubViewss();
}

void TabsView::setForegroundColor(const QColor& color) {
    mForegroundColor = color;
    initSubViewss();
    setSubViewss();
}

// The font sets the tab width as well as the look of the titles, so the buttons are rebuilt and
// the fitting count is worked out again.
void TabsView::setTextFont(const QFont& font) {
    mTextFont = font;
    initSubViewss();
    setSubViewss();
}

void TabsView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), mBackgroundColor);
}

void TabsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setSubViewss();
}

}  // namespace nuvela
