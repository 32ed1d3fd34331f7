#pragma once
// The content of the main window: the black title bar with the title image, the logo,
// the toolbar and the window buttons; the page area below it, run by the view manager;
// the key map (Return, F1-F8, arrows), the typed-letter search and the quit menu. While a
// long quote connection is down, the title bar says so, with the time its prices froze.
#include "shell/ConnectionWatch.h"
#include "shell/ToolBarItem.h"
#include "shell/kit/APView.h"
#include "shell/kit/KeyDownDelegate.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class QMenuBar;
class QAction;

namespace nuvela {

class APButton;
class APLabel;
class APWindow;

// The tags of the title-bar buttons.
enum ToolBarTag : int32_t {
    kTagBack = 1,
    kTagNews = 2,
    kTagPrice = 3,
    kTagTimeSharing = 4,
    kTagKLine = 5,
    kTagTick = 6,
    kTagDataDetail = 7,
    kTagStatistics = 8,
    kTagTrade = 9,
    kTagRefresh = 10,
    kTagFirstPeriod = 11,  // 11-25 are K-line period codes
    kTagLastPeriod = 25,
    kTagPreviousRow = 26,
    kTagNextRow = 27,
    kTagClose = 28,
    kTagMaximize = 29,
    kTagMinimize = 30,
    kTagSellBuy = 31,
};

class MainView : public APView, public KeyDownDelegate {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 64;

    MainView(const QRect& frame, APWindow* window);
    ~MainView() override;

    // KeyDownDelegate: the key map, then the keyboard search. Esc arrives as the cancel.
    void apKeyDown(QKeyEvent* event) override;
    void apCancelOperation() override;
    // Opens the search dialog for one typed letter or digit without Ctrl, Alt or Meta.
    void doKeySearch(QKeyEvent* event);

    void toolbarItemAction(APButton* sender);
    void onTagAction(int32_t tag);
    void miniaturizeAction(APButton* sender = nullptr);
    void deminiaturizeAction(APButton* sender = nullptr);
    void closeAction(APButton* sender = nullptr);

    bool isMax() const { return mIsMax; }
    APButton* buttonWithTag(int32_t tag) const;
    QWidget* titleBar() const { return mTitleBar; }
    QAction* quitAction() const { return mQuit; }
    // The warning of a lost quote connection (hidden while both are up).
    APLabel* connectionWarning() const { return mConnectionWarning; }
    // What the warning follows: the connection front's state events.
    ConnectionStateListener& connectionListener() { return mConnections; }
    const std::vector<ToolBarItem>& toolbarItems() const { return mItems; }
    // The button at the toolbar's end that opens the menu of the items the row has no room
    // for (hidden while every item fits), and that menu.
    APButton* overflowButton() const { return mOverflowButton; }
    QMenu* overflowMenu() const { return mOverflowMenu; }

    // The toolbar's items in order, left to right.
    static std::vector<ToolBarItem> makeToolbarItems();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setup();
    void setupMenu();
    void setupTitleBar();
    void setupToolbar();
    void placeToolbar();
    void showOverflowMenu();
    void fillOverflowMenu();
    void setupWindowButtons();
    void placeWindowButtons();
    void setupConnectionWarning();
    void showConnectionState();
    APButton* makeWindowButton(int32_t tag, const QString& normal, const QString& press, ToolBarItem::Action action);
    void showPeriod(int32_t periodCode);
    void showProductPage(int32_t viewId, int32_t action);
    void takeBackTheKeys();

    APWindow* mWindow;  // not owned: the window owns this view
    bool mIsMax = true;
    APView* mTitleBar = nullptr;  // owned by this widget, as every button
    std::vector<ToolBarItem> mItems;
    std::vector<APButton*> mToolbarButtons;  // one per item, in the items' order
    std::size_t mToolbarShown = 0;           // the first items standing in the row
    int mToolbarLeft = 0;
    APButton* mOverflowButton = nullptr;
    QMenu* mOverflowMenu = nullptr;
    std::map<int32_t, APButton*> mButtons;
    std::unique_ptr<QMenuBar> mMenuBar;
    QAction* mQuit = nullptr;
    bool mManagerReady = false;
    ConnectionWatch mConnections;
    APLabel* mConnectionWarning = nullptr;
};

}  // namespace nuvela
