#pragma once
// A horizontal strip of overlapping picture tabs with two arrows at its right end that
// scroll it when not every tab fits. Each tab is as wide as seven CJK characters in the
// strip's font and overlaps a quarter of the one before; the leftmost lies on top, the
// selected one above all. A click on a tab selects it and tells the delegate; the arrows
// move the first shown tab by one. The strip lays itself out again when resized, keeps
// the shown tabs within the titles, and shows at least one tab however narrow it is.
#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace nuvela {

class APButton;
class TabsViewActionDelegate;
class TabsViewButton;

class TabsView : public QWidget {
    Q_OBJECT
public:
    // The text whose width is the width of one tab.
    static constexpr const char* kTabWidthText = "你好你好你好呀";

    TabsView(const QRect& frame, const QStringList& titles, QWidget* parent = nullptr);
    ~TabsView() override;

    void setTabsViewActionDelegate(TabsViewActionDelegate* delegate) { mDelegate = delegate; }
    // Selects a tab, scrolling it into view when hidden; the delegate is not told.
    void setSelected(int selected);
    int getSelected() const { return mSelectedIndex; }

    void setBackgroundColor(const QColor& color);
    void setForegroundColor(const QColor& color);
    void setTextFont(const QFont& font);

    int index() const { return mIndex; }  // the first shown tab
    int nums() const { return mNums; }    // how many tabs are shown
    int tabCount() const { return static_cast<int>(mTitleArray.size()); }
    qreal tabWidth() const;
    TabsViewButton* tabButton(int tag) const;
    APButton* leftArrow() const { return mLeftArrow.get(); }
    APButton* rightArrow() const { return mRightArrow.get(); }

    void clickAction(int tag);
    void leftClickAction();
    void rightClickAction();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initSubViewss();  // builds one button per title
    void setSubViewss();   // places the arrows and the shown tabs
    int countFittingTabs() const;

    QColor mBackgroundColor;
    QColor mForegroundColor;
    QFont mTextFont;
    QStringList mTitleArray;
    std::vector<std::unique_ptr<TabsViewButton>> mTabsViewArray;
    std::unique_ptr<APButton> mLeftArrow;
    std::unique_ptr<APButton> mRightArrow;
    int mIndex = 0;
    int mNums = 0;
    int mSelectedIndex = 0;
    TabsViewActionDelegate* mDelegate = nullptr;
};

}  // namespace nuvela
