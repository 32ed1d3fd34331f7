/*
 * Builds the title bar in code and turns clicks, keys and menu choices into page changes made
 * through the shared view manager. A toolbar click, an overflow menu choice and a function key end
 * in onTagAction, which asks the manager for a page or passes an action on. Pages about one
 * product need the selection held in APData, and the K-line page also the current period held in
 * APKLineEx. Setup makes the parts in the order they depend on each other, and later resizes lay
 * out again those that exist. The connection watch is registered with NetClient from setup until
 * the destructor.
 */
#include "shell/MainView.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/APKLine.h"
#include "foundation/APKLineEx.h"
#include "foundation/APUtils.h"
#include "foundation/ToolbarFit.h"
#include "foundation/catalogue/APData.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/session/NetClient.h"
#include "quotelist/PriceTableView.h"
#include "quotelist/SearchWindowController.h"
#include "shell/ViewManager.h"
#include "shell/kit/APButton.h"
#include "shell/kit/APFont.h"
#include "shell/kit/APImageView.h"
#include "shell/kit/APLabel.h"
#include "shell/kit/APWindow.h"
#include "shell/kit/BundleImage.h"
#include "shell/kit/KeyCodeTable.h"
#include "shell/kit/TypedSearchKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace nuvela {

namespace {


constexpr int kToolbarGap = 5;
constexpr int kToolbarY = 40;
constexpr int kToolbarRightMargin = 10;  // as the window buttons'
constexpr int kOverflowSize = 20;
constexpr int kLogoOffset = 50;
constexpr int kWindowButtonY = 10;
constexpr int kWindowButtonGap = 10;
constexpr int kWarningWidth = 520;
constexpr int kWarningHeight = 20;
constexpr int kWarningGap = 20;
const QColor kWarningColor(255, 170, 0);
// The size the maximise button restores to; it also stands in for the visible frame when no screen
// is found.
constexpr int kRestoredWidth = 800;
constexpr int kRestoredHeight = 600;

// The screen's frame less its panels: what a maximised window fills.
QRect visibleFrameOf(const QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, kRestoredWidth, kRestoredHeight);
}

}  // namespace

MainView::MainView(const QRect& frame, APWindow* window) : APView(frame, window), mWindow(window) { setup(); }

// The client was given a pointer to a member of this view, so it has to be withdrawn before that
// member is destroyed.
MainView::~MainView() { NetClient::getInstance().removeListener(&mConnections); }

// The order of this list is the order of the row, of mToolbarButtons and of the overflow menu, so
// inserting an item here moves it in all three.
std::vector<ToolBarItem> MainView::makeToolbarItems() {
    const ToolBarItem::Action act = &MainView::toolbarItemAction;
    std::vector<ToolBarItem> items;
    auto image = [&](const char* name, int32_t tag, const char* tipKey) {
        items.push_back(ToolBarItem::newItemWithImage(QString::fromLatin1(name), act, tag, localizedText(tipKey)));
    };
    // The null action is what marks a separator for setupToolbar and fillOverflowMenu, while
    // placeToolbar goes by the tag.
    auto separator = [&] {
        items.push_back(ToolBarItem::newItemWithImage(QStringLiteral("sep"), nullptr, ToolBarItem::kSeparatorTag, {}));
    };
    auto titled = [&](const QString& title, int32_t tag, const QString& tip) {
        items.push_back(ToolBarItem::newItemWithTitle(title, act, tag, tip));
    };
    image("back", kTagBack, "btBackEsc");
    image("news", kTagNews, "btNewsF7");
    image("price", kTagPrice, "btQuotationF6");
    image("acm", kTagTimeSharing, "btTrendF4");
    image("kline", kTagKLine, "btKLineF5");
    image("acc", kTagTick, "btLightningMapF3");
    image("detail", kTagDataDetail, "btDataDetailF1");
    image("statistics", kTagStatistics, "btTransactionStatisticsF2");
    image("inout", kTagSellBuy, "btInternalAndExternalDiskMap");
    image("trade", kTagTrade, "btTransactionF8");
    image("reflush", kTagRefresh, "btReflush");
    separator();
    const QString minute = localizedText("minute");
    // Period tags are handed out by counting: minutes take 11-17, hours 18-20 and day to year
    // 21-25, so the last one equals kTagLastPeriod. The tag is also the period code looked up in
    // showPeriod, so adding or reordering an entry changes what the later buttons select.
    int32_t tag = 11;
    for (const char* n : {"1", "2", "3", "5", "10", "15", "30"}) titled(QString::fromLatin1(n), tag++, n + minute);
    separator();
    const QString hour = localizedText("hour");
    for (const char* n : {"1", "2", "3"}) titled(QString::fromLatin1(n) + "H", tag++, n + hour);
    separator();
    const QString timeLine = localizedText("timeLine");
    for (const char* key : {"day", "week", "month", "quarter", "year"}) titled(localizedText(key), tag++, localizedText(key) + timeLine);
    image("up", kTagPreviousRow, "btPre");
    image("down", kTagNextRow, "btNext");
    return items;
}

void MainView::setup() {
    // The title bar comes before the toolbar and window buttons, which are its children, and the
    // window buttons before the warning, which is placed to the left of them.
    setupMenu();
    setupTitleBar();
    setupToolbar();
    setupWindowButtons();
    setupConnectionWarning();
    // The pages get what lies below the title bar: in a view of 800 x 600 that is 800 x 536,
    // starting at y = 64.
    const QRect pageArea(0, kTitleBarHeight, width(), height() - kTitleBarHeight);
    ViewManager& manager = ViewManager::getInstance();
    manager.initManager(pageArea, mWindow, this);
    // Set after initManager, so that a resize during setup does not reach a manager that has no
    // page area yet.
    mManagerReady = true;
    manager.changeView(kViewPriceTable);
}

void MainView::setupMenu() {
    // Created without a parent, so the unique_ptr is its sole owner; the menu and the quit action
    // go with it.
    mMenuBar = std::make_unique<QMenuBar>();
    QMenu* menu = mMenuBar->addMenu(QCoreApplication::applicationName());
    mQuit = menu->addAction(QStringLiteral("退出"));
    mQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Application-wide, so Ctrl+Q also answers when another window of the program has the focus.
    mQuit->setShortcutContext(Qt::ApplicationShortcut);
    connect(mQuit, &QAction::triggered, this, [this] { closeAction(); });
    addAction(mQuit);  // the shortcut works without a visible menu bar
}

void MainView::setupTitleBar() {
    mTitleBar = new APView(QRect(0, 0, width(), kTitleBarHeight), this);
    mTitleBar->setBackgroundColor(QColor(Qt::black));
    const QPixmap bar = APView::transformImage(BundleImage::named(QStringLiteral("title_bar")),
                                               QSize(width(), kTitleBarHeight));
    auto* barView = new APImageView(QRect(QPoint(0, 0), bar.size()), mTitleBar);
    barView->setImage(bar);
    const QPixmap logo = BundleImage::named(QStringLiteral("nuvela_soft"));
    auto* logoView = new APImageView(QRect(QPoint(10, 10), logo.size()), mTitleBar);
    logoView->setImage(logo);
}

void MainView::setupToolbar() {
    mItems = makeToolbarItems();
    const QPixmap logo = BundleImage::named(QStringLiteral("nuvela_soft"));
    // The row starts 50 past the logo, which itself stands 10 from the left: a logo 100 wide gives
    // 160.
    mToolbarLeft = 10 + logo.width() + kLogoOffset;
    for (const ToolBarItem& item : mItems) {
        auto* button = new APButton(mTitleBar);
        // Image buttons take the size of their picture, titled ones a fixed 20 x 15; placeToolbar
        // works from these widths, so they must be set before it runs.
        if (!item.imageName().isEmpty()) {
            const QPixmap image = BundleImage::named(item.imageName());
            button->setNormalImage(image);
            button->resize(image.width(), image.height());
        } else {
            button->setText(item.title());
            button->setTitleColor(Qt::white);
            button->resize(20, 15);
        }
        if (!item.tooltip().isEmpty()) button->setToolTip(item.tooltip());
        // A separator gets no click handler and no entry in mButtons, so buttonWithTag does not
        // find it.
        if (const ToolBarItem::Action action = item.action()) {
            connect(button, &APButton::clicked, this, [this, action, button] { (this->*action)(button); });
            // The window buttons are entered in the same map, so a tag may stand for one button
            // only across both groups.
            mButtons[item.tag()] = button;
        }
        button->setProperty("tag", item.tag());
        // Separators are added too: placeToolbar and fillOverflowMenu use one index for mItems and
        // mToolbarButtons.
        mToolbarButtons.push_back(button);
    }
    mOverflowButton = new APButton(mTitleBar);
    mOverflowButton->setObjectName(QStringLiteral("ToolbarOverflow"));
    mOverflowButton->setText(QStringLiteral("»"));
    mOverflowButton->setTitleColor(Qt::white);
    mOverflowButton->resize(kOverflowSize, kOverflowSize);
    mOverflowMenu = new QMenu(this);
    mOverflowMenu->setToolTipsVisible(true);
    connect(mOverflowButton, &APButton::clicked, this, [this] { showOverflowMenu(); });
    // Last, because it moves the overflow button and may hide its menu; both must exist by now.
    placeToolbar();
}

// The items stand in their order as far as the row holds them; the rest are reached from
// the menu of the button at the row's end.
void MainView::placeToolbar() {
    std::vector<ToolbarFit::Item> items;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        items.push_back({mToolbarButtons[i]->width(), mItems[i].tag() == ToolBarItem::kSeparatorTag});
    // In a view 800 wide the row ends at 790, and the overflow button, when needed, covers 770 to
    // 790.
    const int right = width() - kToolbarRightMargin;
    const ToolbarFit::Row row = ToolbarFit::fit(items, kToolbarGap, mToolbarLeft, right, kOverflowSize);
    int x = mToolbarLeft;
    for (std::size_t i = 0; i < mToolbarButtons.size(); ++i) {
        APButton* button = mToolbarButtons[i];
        button->move(x, kToolbarY);
        // Buttons past the cut are still given a position but hidden; the menu clicks them, so
        // they are kept rather than deleted.
        button->setVisible(i < row.shown);
        x += button->width() + kToolbarGap;
    }
    // fillOverflowMenu starts at this index, so the row and the menu together hold each item once.
    mToolbarShown = row.shown;
    mOverflowButton->move(right - kOverflowSize, kToolbarY);
    mOverflowButton->setVisible(row.overflow);
    // A menu left open while the window grows would offer nothing that is not already in the row.
    if (!row.overflow) mOverflowMenu->hide();
}

void MainView::showOverflowMenu() {
    // Filled anew at each opening, so the cut and the checked period are those of this moment.
    fillOverflowMenu();
    mOverflowMenu->popup(mOverflowButton->mapToGlobal(QPoint(0, mOverflowButton->height())));
}

// The items left out of the row, in their order: the same commands as their buttons (a
// choice clicks the button), the image buttons named by their tool tips (their images are
// words too small to read at a menu's icon size), the chosen K-line period checked.
void MainView::fillOverflowMenu() {
    mOverflowMenu->clear();
    // May be null, in which case no period is checked.
    const APKLine* period = APKLineEx::getInstance().currentSelectPeriod();
    for (std::size_t i = mToolbarShown; i < mItems.size(); ++i) {
        const ToolBarItem& item = mItems[i];
        // A separator at the very start or end of the menu does not show, as QMenu collapses those
        // by default.
        if (!item.action()) {
            mOverflowMenu->addSeparator();
            continue;
        }
        QAction* action = mOverflowMenu->addAction(item.imageName().isEmpty() ? item.title() : item.tooltip());
        action->setToolTip(item.tooltip());
        action->setData(item.tag());
        // Only the periods can be checked; their tag is compared directly with the period type,
        // the two being the same code.
        if (item.tag() >= kTagFirstPeriod && item.tag() <= kTagLastPeriod) {
            action->setCheckable(true);
            action->setChecked(period && period->klinePeriodType() == item.tag());
        }
        APButton* button = mToolbarButtons[i];
        // Going through the button keeps one path for each command. The button is also the context
        // object, so the connection ends if it is destroyed.
        connect(action, &QAction::triggered, button, [button] { button->click(); });
    }
}

APButton* MainView::makeWindowButton(int32_t tag, const QString& normal, const QString& press,
                                     ToolBarItem::Action action) {
    auto* button = new APButton(mTitleBar);
    button->setNormalImage(BundleImage::named(normal));
    button->setMouseDownImage(BundleImage::named(press));
    // Only the close button changes under the pointer, and it uses its pressed picture for that.
    if (tag == kTagClose) button->setMouseEnteredImage(BundleImage::named(press));
    // All three take the size of the minimise picture, which lets placeWindowButtons measure one
    // button and apply its width to the rest.
    button->resize(BundleImage::named(QStringLiteral("w_min_normal")).size());
    button->setProperty("tag", tag);
    connect(button, &APButton::clicked, this, [this, action, button] { (this->*action)(button); });
    mButtons[tag] = button;
    return button;
}

void MainView::setupWindowButtons() {
    makeWindowButton(kTagMinimize, QStringLiteral("w_min_normal"), QStringLiteral("w_min_press"),
                     &MainView::miniaturizeAction);
    makeWindowButton(kTagMaximize, QStringLiteral("w_max_normal"), QStringLiteral("w_max_press"),
                     &MainView::deminiaturizeAction);
    makeWindowButton(kTagClose, QStringLiteral("w_close_normal"), QStringLiteral("w_close_press"),
                     &MainView::closeAction);
    placeWindowButtons();
}

// From the real width, so the buttons end 10 from the right edge whatever sizes the
// window went through; the connection warning ends left of them.
void MainView::placeWindowButtons() {
    // All three buttons must be in the map already: operator[] would add a null entry for a
    // missing one, and the call on it would crash.
    const int w = mButtons[kTagMinimize]->width();
    // The 30 is two gaps of 10 and the right margin. With buttons 20 wide in a view of 800, they
    // stand at 710, 740 and 770, and the last ends at 790.
    const int first = width() - 3 * w - 30;
    int x = first;
    for (int32_t tag : {kTagMinimize, kTagMaximize, kTagClose}) {
        mButtons[tag]->move(x, kWindowButtonY);
        x += w + kWindowButtonGap;
    }
    // Still null on the first call, made from setupWindowButtons before the label exists.
    if (mConnectionWarning) {
        const int right = first - kWarningGap;
        // The label keeps its right edge and gives up width on the left. With first at 710 it runs
        // from 170 to 690; with right at 400 it starts at 0 and is 400 wide.
        mConnectionWarning->setGeometry(std::max(right - kWarningWidth, 0), kWindowButtonY, std::min(kWarningWidth, right),
                                        kWarningHeight);
    }
}

void MainView::setupConnectionWarning() {
    mConnectionWarning = new APLabel(mTitleBar);
    mConnectionWarning->setObjectName(QStringLiteral("ConnectionWarning"));
    mConnectionWarning->setTextSide(APLabel::kRight);
    mConnectionWarning->setTextColor(kWarningColor);
    mConnectionWarning->setFont(APFont::blackBoldFont(APFont::kSystemFontSize));
    mConnectionWarning->hide();
    // Called a second time because the label now exists and needs its geometry.
    placeWindowButtons();
    // The handler is in place before the watch is registered, so the first event reported can
    // already update the label.
    mConnections.setChangedHandler([this] { showConnectionState(); });
    NetClient::getInstance().addListener(&mConnections);
}

// One notice per lost connection, futures first: what is down and when its prices froze,
// in exchange time whatever the machine's zone.
void MainView::showConnectionState() {
    QStringList notices;
    const QString frozen = localizedText("pricesFrozenAt");
    for (const auto& [role, key] : {std::pair{ConnectionRole::Futures, "futuresLinkDown"},
                                    std::pair{ConnectionRole::Stock, "stockLinkDown"}}) {
        // Empty while that connection is up, so a role without a loss adds no notice.
        if (const auto since = mConnections.downSince(role)) {
            const QString time = QString::fromStdString(APUtils::timeIntervalSince1900ToDateTimeString(
                1, static_cast<double>(*since), APUtils::kReferenceZoneHours, "HH:mm:ss"));
            // Both values are filled in by one call, so a percent sign in the first text is not
            // taken for the place of the second.
            notices << frozen.arg(localizedText(key), time);
        }
    }
    // With no notices the text and tool tip become empty and the label is hidden, so this one
    // method both raises and clears the warning.
    mConnectionWarning->setText(notices.join(QStringLiteral("　")));
    mConnectionWarning->setToolTip(mConnectionWarning->text());
    mConnectionWarning->setVisible(!notices.isEmpty());
}

APButton* MainView::buttonWithTag(int32_t tag) const {
    // Looked up with find, so asking for an unknown tag returns null and leaves the map unchanged.
    auto it = mButtons.find(tag);
    return it == mButtons.end() ? nullptr : it->second;
}

void MainView::resizeEvent(QResizeEvent* event) {
    APView::resizeEvent(event);
    // Each part is tested before it is laid out, since a resize may come while setup has made only
    // some of them.
    if (mTitleBar) mTitleBar->resize(width(), kTitleBarHeight);
    if (mOverflowButton) placeToolbar();
    if (buttonWithTag(kTagMinimize)) placeWindowButtons();
    if (mManagerReady) ViewManager::getInstance().resetSize(size());
    // Whatever gave the window its size (its buttons, a double click, the window system),
    // it is maximised when it fills the visible frame, and the button acts on that.
    if (mWindow) mIsMax = mWindow->size() == visibleFrameOf(*mWindow).size();
}

void MainView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The bottom edge is exclusive: y = 63 is still the title bar, y = 64 belongs to the page and
    // goes to the base class.
    if (p.y() >= 0 && p.y() < kTitleBarHeight && p.x() >= 0 && p.x() < width()) {
        deminiaturizeAction();
        return;
    }
    APView::mouseDoubleClickEvent(event);
}

void MainView::toolbarItemAction(APButton* sender) {
    // A button without the property reads as 0, which onTagAction ignores.
    if (sender) onTagAction(sender->property("tag").toInt());
}

void MainView::showProductPage(int32_t viewId, int32_t action) {
    ProductPtr product = APData::getInstance().currentSelectProductCode();
    // Without a selected product the current page stays and no action is sent.
    if (!product) return;
    ViewManager& manager = ViewManager::getInstance();
    // The page is changed before the action goes out, so the notice follows the switch and carries
    // the product read at the start.
    manager.changeView(viewId);
    // This action takes the shared period object along; the others send nothing in its place.
    if (action == kActionKLinePeriod) {
        manager.notifyAction(action, &APKLineEx::getInstance(), product);
    } else {
        manager.notifyAction(action, {}, product);
    }
}

void MainView::showPeriod(int32_t periodCode) {
    // Tested here as well as in showProductPage, because otherwise a click without a product would
    // change the current period while the page stayed as it was.
    if (!APData::getInstance().currentSelectProductCode()) return;
    APKLineEx& periods = APKLineEx::getInstance();
    // Set before the page is shown, as the K-line action passes on the object that holds this
    // choice.
    periods.setCurrentSelectPeriod(periods.findAPKLineByKLinePeriodType(periodCode));
    showProductPage(kViewKLine, kActionKLinePeriod);
}

void MainView::onTagAction(int32_t tag) {
    // Pages and widgets are touched from here on, which Qt allows on the GUI thread alone.
    assertGuiThread();
    ViewManager& manager = ViewManager::getInstance();
    // The whole range 11-25 is taken before the switch, which therefore has no case for a period.
    if (tag >= kTagFirstPeriod && tag <= kTagLastPeriod) {
        showPeriod(tag);
        return;
    }
    switch (tag) {
    case kTagBack: manager.previousView(); break;
    case kTagNews: manager.changeView(kViewNews); break;
    case kTagPrice:
        // The table is refreshed before it is brought up; a null pointer means there is none to
        // refresh, and the page change is still asked for.
        if (PriceTableView* price = manager.priceTable()) price->refresh();
        manager.changeView(kViewPriceTable);
        break;
    case kTagTimeSharing: showProductPage(kViewTimeSharing, kActionProductSelected); break;
    case kTagKLine: showProductPage(kViewKLine, kActionKLinePeriod); break;
    case kTagTick: showProductPage(kViewTick, kActionProductSelected); break;
    case kTagDataDetail: showProductPage(kViewDataDetail, kActionProductSelected); break;
    case kTagStatistics: showProductPage(kViewStatistics, kActionProductSelected); break;
    case kTagSellBuy: showProductPage(kViewSellBuy, kActionProductSelected); break;
    case kTagTrade: manager.changeView(kViewTradeToggle); break;
    // Sent without a product, and without changing the page.
    case kTagRefresh: manager.notifyAction(kActionRefresh, {}, {}); break;
    case kTagPreviousRow:
        if (PriceTableView* price = manager.priceTable()) price->up();
        break;
    case kTagNextRow:
        if (PriceTableView* price = manager.priceTable()) price->down();
        break;
    // The window buttons' tags 28-30 also end here without effect, as their clicks go straight to
    // their own methods.
    default: break;
    }
}

void MainView::apKeyDown(QKeyEvent* event) {
    ViewManager& manager = ViewManager::getInstance();
    // Empty for a key the table does not know; such a key skips the map and goes on to the search.
    const std::optional<int> code = KeyCodeTable::keyCodeForQtKey(event->key());
    // Static, so it is built at the first key press and reused. F1, for example, gives
    // kTagDataDetail and then acts exactly like that toolbar button.
    static const std::map<int, int32_t> kKeyTags = {
        {KeyCodeTable::kF1, kTagDataDetail}, {KeyCodeTable::kF2, kTagStatistics}, {KeyCodeTable::kF3, kTagTick},
        {KeyCodeTable::kF4, kTagTimeSharing}, {KeyCodeTable::kF5, kTagKLine},     {KeyCodeTable::kF6, kTagPrice},
        {KeyCodeTable::kF7, kTagNews},        {KeyCodeTable::kF8, kTagTrade},
    };
    if (code) {
        if (*code == KeyCodeTable::kReturn || *code == KeyCodeTable::kKeypadEnter) {
            manager.doEnterKeyAction();
        } else if (*code == KeyCodeTable::kDownArrow || *code == KeyCodeTable::kUpArrow) {
            // Only a table on screen moves: a hidden one would change the selected product
            // behind the page shown, and the next Return would open another product. A page
            // that takes the arrows has them already; what it leaves does nothing.
            PriceTableView* price = manager.priceTable();
            if (price && manager.currentView() == price) {
                *code == KeyCodeTable::kDownArrow ? price->doKeyDown() : price->doKeyUp();
            }
        } else if (auto it = kKeyTags.find(*code); it != kKeyTags.end()) {
            onTagAction(it->second);
        }
        // Esc never arrives here: the window sends it as the cancel operation alone, so
        // one press goes back exactly once.
    }
    // Reached by keys handled above as well; the search drops those that yield no typed text.
    doKeySearch(event);
}

// Sent as the back tag, so Esc and the back button share one path.
void MainView::apCancelOperation() { onTagAction(kTagBack); }

void MainView::doKeySearch(QKeyEvent* event) {
    const QString typed = TypedSearchKey::textOf(*event);
    if (typed.isEmpty()) return;

    APData& data = APData::getInstance();
    // The typed character becomes the start of the search code, so the key that opened the dialog
    // is not lost.
    data.setSearchCode(typed.toStdString());
    // Cleared before the dialog runs: a product found afterwards was then chosen in this search,
    // not left from an earlier one.
    data.setSearchProductCode(nullptr);
    {
        // The inner block destroys the dialog before the main window asks for the keys back.
        SearchWindowController search;
        search.runModal(mWindow);
    }
    // Done before the result is looked at, so a cancelled search returns the keys too.
    takeBackTheKeys();
    if (ProductPtr product = data.searchProductCode()) {
        // The selection is stored before the notices go out, so a receiver that reads it from
        // APData finds the new product.
        data.setCurrentSelectProductCode(product);
        ViewManager& manager = ViewManager::getInstance();
        manager.notifyAction(kActionProductSelected, {}, product);
        manager.notifyAction(kActionSelectInPriceTable, {}, product);
    }
}

// A closed dialog leaves no window active until the window system picks one (without a
// window manager, never): the main window asks to be active again and the page shown takes
// the keys, so Ctrl+Q, the function keys and the arrows work without a click.
void MainView::takeBackTheKeys() {
    if (!mWindow) return;
    mWindow->activateWindow();
    if (QWidget* page = ViewManager::getInstance().currentView()) page->setFocus(Qt::ActiveWindowFocusReason);
}

void MainView::miniaturizeAction(APButton*) {
    if (mWindow) mWindow->showMinimized();
}

// Works both ways: it restores a maximised window and maximises any other, for the button and the
// title bar double click alike.
void MainView::deminiaturizeAction(APButton*) {
    if (!mWindow) return;
    const QRect visible = visibleFrameOf(*mWindow);
    if (mIsMax) {
        // The flag is turned before the geometry changes, because resizeEvent sets it again from
        // the size the window really gets. For a visible frame of 1920 x 1040 at the origin, the
        // restored window stands at (560, 0).
        mIsMax = false;
        // The restored window hangs from the top of the visible frame, centred across it.
        mWindow->setGeometry(visible.x() + (visible.width() - kRestoredWidth) / 2, visible.y(), kRestoredWidth,
                             kRestoredHeight);
    } else {
        mIsMax = true;
        mWindow->setGeometry(visible);
    }
}

// Leaves the event loop with code 0; the menu item, Ctrl+Q and the close button all end here.
void MainView::closeAction(APButton*) { QCoreApplication::exit(0); }

}  // namespace nuvela
