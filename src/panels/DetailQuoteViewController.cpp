/*
 * Turns page actions and quote events into the rows of two field tables and a tick table.
 * Selecting a product clears the panel, loads the field list for its type and marks the day as
 * awaited. Pushes update the quote at once and may make a deal, which is held while the day is
 * awaited and appended once it is loaded. A history answer for the product ends the wait and joins
 * the held deals. Pushes set flags and leave the refill to a frame coalescer, which is flushed
 * before other quote events are handled.
 */
#include "panels/DetailQuoteViewController.h"

#include "shell/kit/LocalizedText.h"

#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/Period.h"
#include "marketday/PushDeal.h"
#include "panels/DetailQuoteView.h"
#include "panels/FieldTableView.h"
#include "panels/FieldView.h"
#include "panels/PulsateTableView.h"
#include "panels/record/FieldLayoutFile.h"
#include "panels/record/TickRows.h"
#include "platform/MainThread.h"
#include "platform/StringsTable.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Event.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/WireCode.h"
#include "quote/session/NetClient.h"
#include "shell/kit/APFont.h"
#include "shell/kit/CocoaColor.h"
#include "shell/kit/FrameCoalescer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace nuvela {

namespace {

// Row positions for stock products; other product types get no separators.
constexpr int kStockSeparatorRows[] = {5, 10};  // under the asks, under the bids
constexpr int kNameMargin = 6;


// QColor::fromRgb ignores the alpha byte, so a value such as 0x00FF0000 comes out as opaque red.
QColor colorOf(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// Wraps a table in a frameless scroll area that takes ownership of it. The table is resized with
// the viewport, so there is no horizontal scrolling.
QScrollArea* blackScrollArea(QWidget* content, Qt::ScrollBarPolicy vertical) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(vertical);
    area->setWidgetResizable(true);
    // Both roles are set so that the area is black whichever of them a style paints it with.
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, CocoaColor::blackColor());
    palette.setColor(QPalette::Base, CocoaColor::blackColor());
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    area->setWidget(content);
    return area;
}

QLabel* headerLabel(QWidget* parent, const QColor& color, Qt::Alignment alignment, const QFont& font) {
    auto* label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(font);
    return label;
}

}  // namespace

// The order counts: the column set needs the tick table and layoutView needs the field view, both
// made by buildViews.
DetailQuoteViewController::DetailQuoteViewController(DetailQuoteView& view)
    : mView(view), mFont(APFont::defaultFont(kFontSize)) {
    mPushRefresh = new FrameCoalescer([this] { showPushes(); }, &mView);
    buildViews();
    setPulsateTableViewColNumber(kFirstColumnSet);
    layoutView();
}

DetailQuoteViewController::~DetailQuoteViewController() = default;

// ---- views -----------------------------------------------------------------------------------------

void DetailQuoteViewController::buildViews() {
    DetailQuoteView* top = &mView;
    mName = headerLabel(top, CocoaColor::yellowColor(), Qt::AlignLeft, APFont::blackBoldFont(kFontSize));
    mCode = headerLabel(top, CocoaColor::whiteColor(), Qt::AlignRight, APFont::blackBoldFont(kFontSize));

    mFieldTableView1 = new FieldTableView;
    mFieldTableView2 = new FieldTableView;
    mPulsateTableView = new PulsateTableView;
    // Both field tables get the same font and row height; otherwise the same scroll value would
    // show different rows side by side.
    for (FieldTableView* table : {mFieldTableView1, mFieldTableView2}) {
        table->setCellFont(mFont);
        table->setRowHeight(fieldRowHeight());
    }
    mPulsateTableView->setCellFont(mFont);
    mPulsateTableView->setTitles({localizedTextOrKey("time"), localizedTextOrKey("acceptPrice"), localizedTextOrKey("acceptVol"),
                                  localizedTextOrKey("titleTypeOpen"), localizedTextOrKey("titleTypeOffset"), localizedTextOrKey("buySellTip")});
    // May be called before the scroll area below exists, which is why disposePulsateTableViewData
    // checks for it.
    mPulsateTableView->setHeightChanged([this] { disposePulsateTableViewData(); });
    mFieldScrollView1 = blackScrollArea(mFieldTableView1, Qt::ScrollBarAsNeeded);
    mFieldScrollView2 = blackScrollArea(mFieldTableView2, Qt::ScrollBarAsNeeded);
    mPulsateScrollView = blackScrollArea(mPulsateTableView, Qt::ScrollBarAlwaysOff);
    // The two field tables scroll together: they are one list in two columns.
    QObject::connect(mFieldScrollView1->verticalScrollBar(), &QScrollBar::valueChanged,
                     mFieldScrollView2->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections do not chase each other: a scroll bar emits valueChanged just when its
    // value differs, so the echo stops after one step.
    QObject::connect(mFieldScrollView2->verticalScrollBar(), &QScrollBar::valueChanged,
                     mFieldScrollView1->verticalScrollBar(), &QScrollBar::setValue);
    mFieldView = new FieldView(mFieldScrollView1, mFieldScrollView2, mPulsateScrollView, top);

    mFieldTableView1Menu = buildFieldMenu(mChangeFieldSubMenu1);
    // setParent without flags would turn the menu into an embedded child widget; passing its own
    // flags keeps it a popup.
    mFieldTableView1Menu->setParent(mFieldTableView1, mFieldTableView1Menu->windowFlags());
    mFieldTableView1->setMenu(mFieldTableView1Menu);
    mFieldTableView2Menu = buildFieldMenu(mChangeFieldSubMenu2);
    mFieldTableView2Menu->setParent(mFieldTableView2, mFieldTableView2Menu->windowFlags());
    mFieldTableView2->setMenu(mFieldTableView2Menu);

    // The tick table's menu: opening it moves to the next column set; its field items
    // act on the field list as in the field tables' menus, the change item has no fields here.
    mPulsateMenu = new QMenu(mPulsateTableView);
    // This disabled entry keeps the place of the change item, so that save and defaults are second
    // and third as in the field menus. menuWillOpen sets the texts by position.
    mPulsateMenu->addAction(QString())->setEnabled(false);
    QObject::connect(mPulsateMenu->addAction(QString()), &QAction::triggered, [this] { saveFieldSetting(); });
    QObject::connect(mPulsateMenu->addAction(QString()), &QAction::triggered, [this] { loadDefaultFieldSetting(); });
    QObject::connect(mPulsateMenu, &QMenu::aboutToShow, [this] { menuWillOpen(mPulsateMenu); });
    mPulsateTableView->setMenu(mPulsateMenu);
}

// Makes a menu without a parent, which the caller then gives to its table, and returns the submenu
// through the reference. The items start without text, and menuWillOpen fills in their titles and
// the submenu's fields.
QMenu* DetailQuoteViewController::buildFieldMenu(QMenu*& changeFieldSubMenu) {
    auto* menu = new QMenu;
    changeFieldSubMenu = new QMenu(menu);
    menu->addMenu(changeFieldSubMenu);
    QObject::connect(menu->addAction(QString()), &QAction::triggered, [this] { saveFieldSetting(); });
    QObject::connect(menu->addAction(QString()), &QAction::triggered, [this] { loadDefaultFieldSetting(); });
    QObject::connect(menu, &QMenu::aboutToShow, [this, menu] { menuWillOpen(menu); });
    return menu;
}

int DetailQuoteViewController::textHeight() const { return QFontMetrics(mFont).height(); }

// Text height plus two ninths of it as spacing, rounded down: 18 gives 18 + 4 = 22, and 15 gives
// 18.33, so 18.
int DetailQuoteViewController::fieldRowHeight() const {
    const double h = textHeight();
    return static_cast<int>(h + h / 4.5);
}

int DetailQuoteViewController::pulsateColumnSet() const { return mPulsateTableView->columnSet(); }

void DetailQuoteViewController::layoutView() {
    DetailQuoteView* top = &mView;
    // The field view is made after the labels and tables, so once it is set the widgets placed
    // below exist too.
    if (!mFieldView) return;
    const int w = top->width();
    mName->setGeometry(kNameMargin, 0, w / 2 - kNameMargin, kHeaderHeight);
    // The odd pixel goes to the code: at width 301 the name spans 6 to 150 and the code 150 to
    // 295, which leaves the margin on both sides.
    mCode->setGeometry(w / 2, 0, w - w / 2 - kNameMargin, kHeaderHeight);
    // A panel lower than its header gets a field area of height 0 instead of a negative one.
    mFieldView->setGeometry(0, kHeaderHeight, w, std::max(top->height() - kHeaderHeight, 0));
}

// The field tables take as many rows as the longer of them has, the tick table the rest.
void DetailQuoteViewController::layoutFieldArea() {
    mFieldView->setBoundary(fieldRowHeight() * FieldLayout::rowCount(mFields));
    // Without a product this is false, so clearing the panel also takes the separators away.
    const bool stock = mProduct && mProduct->productCodeType() == ProductCodeV3::kStocks;
    const std::vector<int> separators =
        stock ? std::vector<int>(std::begin(kStockSeparatorRows), std::end(kStockSeparatorRows)) : std::vector<int>{};
    mFieldTableView1->setSeparatorRows(separators);
    mFieldTableView2->setSeparatorRows(separators);
}

// ---- page actions and events --------------------------------------------------------------------

void DetailQuoteViewController::actionPerformed(int32_t action, const MainWindowActionObject&,
                                                const MainWindowActionObject&) {
    assertGuiThread();
    if (action != kActionProductSelected && action != kActionProductSelectedAlso && action != kActionRefresh) return;
    // Pushes still waiting belong to the product shown until now, so they are shown before its
    // data goes.
    mPushRefresh->flush();
    // Must come before the new product is set, because it resets the product, the quote and the
    // awaited flag.
    clearData();
    mProduct = APData::getInstance().currentSelectProductCode();
    if (mProduct) {
        mQuote.follow(mProduct->productCodeType(), mProduct->CodeIndex(),
                      mProduct->period() ? SessionLayout(*mProduct->period()) : SessionLayout{});
        mQuote.restart();  // read afresh, as a panel opened now would (on a page, the page does)
        mAwaitingDay = true;  // the page asks for the day: deals pushed before the answer wait for it
    }
    // Returns at once when no product is selected, which leaves the panel blank.
    initFieldTableViewData();
}

// Empties the tick table at once, since its rows are of the day before. The quote and the field
// tables stay; deals pushed from now on are held until the new day's answer.
void DetailQuoteViewController::startTradingDay() {
    assertGuiThread();
    if (!mProduct) return;
    mDayTicks.clear();
    mAwaitingDay = true;
    mHeldDeals.clear();
    disposePulsateTableViewData();
}

// Unlike a new trading day, this keeps the loaded deals on screen until the answer replaces them.
// Deals held so far are dropped, and holding starts afresh for the new request.
void DetailQuoteViewController::resyncAfterReconnect(int32_t productType) {
    assertGuiThread();
    if (!mProduct || mProduct->productCodeType() != productType) return;
    mAwaitingDay = true;
    mHeldDeals.clear();
}

void DetailQuoteViewController::onEvent(const std::shared_ptr<Vesk3Event>& event) {
    assertGuiThread();
    if (!event || !mProduct) return;
    const auto context = event->getContext();
    const auto request = context ? context->getRequest() : nullptr;
    if (!request) return;
    if (!NetClient::getInstance().mayConcernProductType(*event, mProduct->productCodeType())) return;
    // Anything but a push is shown at once, after the pushes before it.
    if (!dynamic_cast<const TQuoteZipHQV3*>(request.get())) mPushRefresh->flush();
    // A history answer carries deals and not quote fields, so it is handled apart from the quote
    // reading.
    if (const auto* history = dynamic_cast<const TQuoteHisV3*>(request.get())) {
        takeDayTicks(*history);
        return;
    }
    // Snapshots, whole quotes pushed at a new trading day, and pushes.
    const ProductQuote::Reading reading = mQuote.take(*event);
    if (reading.isSnapshot()) {
        disposeFieldTableViewData();
        disposePulsateTableViewData();  // the previous close colours the prices
    } else if (reading.isPush()) {
        applyPush(reading);
    }
}

// The previous deal that PushDeal::of gets. While the day is awaited it is the newest held one,
// not the last of the list on screen, which may be out of date after a reconnect.
std::optional<_tAcceptDailyHQ> DetailQuoteViewController::newestDeal() const {
    if (mAwaitingDay) return mHeldDeals.newest();
    if (mDayTicks.ticks().empty()) return std::nullopt;
    return mDayTicks.ticks().back();
}

// Every change of the message is applied first; the deal it made, if any, follows once,
// so it carries the message's volume, open interest and book together.
void DetailQuoteViewController::applyPush(const ProductQuote::Reading& push) {
    // Set for each push, even one that makes no deal, because prices and the book may have
    // changed.
    mFieldsBehind = true;
    const std::optional<_tAcceptDailyHQ> deal =
        (mAwaitingDay || mDayTicks.loaded())
            ? PushDeal::of(currentQuote()._currentHQ(), push.volumeChanged, newestDeal())
            : std::nullopt;
    if (deal && mAwaitingDay) {
        mHeldDeals.hold(*deal);
    } else if (deal && mDayTicks.append(*deal)) {
        mTicksBehind = true;
    }
    // The tables are filled once a frame, however many pushes came in it.
    mPushRefresh->request();
}

bool DetailQuoteViewController::pushesPending() const { return mPushRefresh->pending(); }

// The two fill methods clear their own flags, so a table already refilled since the push is not
// filled again here.
void DetailQuoteViewController::showPushes() {
    if (mFieldsBehind) disposeFieldTableViewData();
    if (mTicksBehind) disposePulsateTableViewData();
}

void DetailQuoteViewController::takeDayTicks(const TQuoteHisV3& answer) {
    // A failed exchange carries no answer: what was asked names its kind and product.
    const bool answered = answer.isSuccess();
    // Other kinds of history are left alone and do not end the wait for the day.
    if ((answered ? answer._resp_hisKind() : answer._hisKind()) != TQuoteHisV3::kKindDeals) return;
    // The answer holds its code in wire form, while the request's own code has to be converted
    // before the comparison.
    const int32_t code = answered ? answer._resp_codeIndex() : wireCode(answer._codeIndex());
    // An answer for another product leaves the deals, the held deals and the wait as they are.
    if (code == wireCode(mProduct->CodeIndex())) {
        if (!answered || answer._resp_resCode() != 0) {
            // A refused or failed answer loads no day: no push makes a deal until a good one.
            mDayTicks.clear();
        } else {
            std::vector<_tAcceptDailyHQ> records;
            records.reserve(answer._resp_deals().size());
            for (const TAcceptDailyHQ& deal : answer._resp_deals()) records.push_back(deal._data());
            mDayTicks.load(records, answer._resp_offset());
            // Deals made while the answer was on its way follow it when they add volume.
            // When the answer came so late that held deals were dropped and it does not
            // cover them, the day has a gap: it stays unloaded, as after a failed answer,
            // until the next request loads it whole.
            mDayTicks.joinHeld(mHeldDeals);
        }
        // The wait ends after a failure too, so later pushes are no longer held. Clearing the held
        // deals has to follow joinHeld, which reads them.
        mAwaitingDay = false;
        mHeldDeals.clear();
    }
    disposePulsateTableViewData();
}

// ---- state ----------------------------------------------------------------------------------------

void DetailQuoteViewController::clearData() {
    assertGuiThread();
    // With -1 no cell is chosen, and changeField does nothing until a field menu is opened again.
    mClickFieldCol = -1;
    mClickFieldRow = -1;
    mHeadersInMenu.clear();
    mProduct.reset();
    mQuote.forget();
    mDayTicks.clear();
    mTickRows.clear();
    mFieldsBehind = false;
    mTicksBehind = false;
    mAwaitingDay = false;
    mHeldDeals.clear();
    mFields = {};
    mFieldFileUnreadable = false;
    mName->clear();
    mCode->clear();
    mFieldTableView1->setRows({});
    mFieldTableView2->setRows({});
    mPulsateTableView->setRows({});
    layoutFieldArea();
}

void DetailQuoteViewController::initFieldTableViewData() {
    assertGuiThread();
    if (!mProduct) return;
    mName->setText(QString::fromStdString(mProduct->Name()));
    mCode->setText(QString::fromStdString(mProduct->Alias()));
    // The order of this list matters: each menu item keeps its index here as its tag.
    mHeadersInMenu = TableHeader::createNetId();
    // Layouts are stored by product type, so products of the same type share one field list.
    const FieldLayoutFile::Loaded loaded =
        FieldLayoutFile::load(APData::getInstance().nuvelaDir(), mProduct->productCodeType());
    mFieldFileUnreadable = loaded.source == FieldLayoutFile::Source::DefaultsOnly;
    setFieldList(loaded.headers);
    layoutFieldArea();
}

// The one way a field list gets on screen, whether loaded, edited or default. It splits the list
// into the two columns and fills them at once from the current quote.
void DetailQuoteViewController::setFieldList(const FieldLayout::List& headers) {
    mFields = FieldLayout::split(headers);
    disposeFieldTableViewData();
}

void DetailQuoteViewController::disposeFieldTableViewData() {
    mFieldsBehind = false;
    const ProductCodeV3* product = mProduct.get();
    // Works for either column: one row per header, in the list's order, with text and colour from
    // the same quote cell.
    auto rowsOf = [&](const FieldLayout::List& headers) {
        std::vector<FieldTableRow> rows;
        rows.reserve(headers.size());
        for (const TableHeader& header : headers) {
            FieldTableRow row{FieldTableView::displayName(QString::fromStdString(header.title())), QStringLiteral("0"),
                              CocoaColor::whiteColor()};
            // Until the product's quote arrived the values read "0".
            if (mQuote->hasQuote()) {
                const CurrentHQModel cell = mQuote->quote().getCurrentHQModelWtihNetID(header.netId(), product);
                row.value = QString::fromStdString(cell.stringValue());
                row.valueColor = colorOf(cell.color());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    };
    mFieldTableView1->setRows(rowsOf(mFields.left));
    mFieldTableView2->setRows(rowsOf(mFields.right));
}

// The previous close of the quote; before the quote, that of the day's reference record.
int64_t DetailQuoteViewController::tickReferencePrice() const {
    // A previous close of 0 counts as not known yet, so the reference record is tried next. With
    // neither, the result is 0.
    if (mQuote->hasQuote() && currentQuote()._currentHQ().Fore_Close_Price != 0) return currentQuote()._currentHQ().Fore_Close_Price;
    if (const auto& reference = mDayTicks.referenceRecord()) return reference->newPrice;
    return 0;
}

void DetailQuoteViewController::disposePulsateTableViewData() {
    // The height callback is registered before the scroll area is created, so a call in between
    // has no height to measure.
    if (!mPulsateScrollView) return;  // still being built
    mTicksBehind = false;
    TickRowContext context;
    context.dot = mProduct ? static_cast<int>(mProduct->Dot()) : 0;
    context.referencePrice = tickReferencePrice();
    context.lastCloseHold = mQuote->hasQuote() ? currentQuote()._currentHQ().LastCloseHold : 0;
    // The scroll area's height decides how many rows are built, which is why a change of height
    // must build the table again.
    const int rows = TickRows::rowsFitting(mPulsateScrollView->height(), textHeight());
    mPulsateTableView->setRows(mTickRows.build(mDayTicks, rows, context));
}

// Makes a deal from the current quote as if its volume had just moved, then refills the table at
// once without waiting for the frame.
void DetailQuoteViewController::addTAcceptDailyHQ() {
    const std::optional<_tAcceptDailyHQ> deal = PushDeal::of(currentQuote()._currentHQ(), true, newestDeal());
    if (deal) mDayTicks.append(*deal);
    disposePulsateTableViewData();
}

void DetailQuoteViewController::setPulsateTableViewColNumber(int columns) {
    mPulsateTableView->setColumnSet(columns);
}

// ---- menus and the field list -----------------------------------------------------------------------

void DetailQuoteViewController::menuWillOpen(QMenu* menu) {
    assertGuiThread();
    const QList<QAction*> items = menu->actions();
    const char* const titles[] = {"menu1", "menu2", "menu3"};
    // Titles go by position, so the items must keep the order in which they were added. They are
    // looked up at each opening, not stored when the menu is built.
    for (int n = 0; n < 3 && n < items.size(); ++n) items[n]->setText(localizedTextOrKey(titles[n]));
    if (menu == mFieldTableView1Menu || menu == mFieldTableView2Menu) {
        const bool left = menu == mFieldTableView1Menu;
        mClickFieldCol = left ? 0 : 1;
        // The row is remembered now because the choice in the submenu comes later, when
        // changeField needs the clicked cell.
        mClickFieldRow = (left ? mFieldTableView1 : mFieldTableView2)->clickedRow();
        fillChangeFieldMenu(left ? mChangeFieldSubMenu1 : mChangeFieldSubMenu2);
    } else if (menu == mPulsateMenu) {
        // Each opening shows the next set of columns: 3, then 5, then 4, then 3 again.
        const int next = pulsateColumnSet() == 3 ? 5 : pulsateColumnSet() == 5 ? 4 : 3;
        setPulsateTableViewColNumber(next);
    }
}

// Built anew at each opening, because the header list is replaced with each product. Clearing
// first prevents duplicate entries.
void DetailQuoteViewController::fillChangeFieldMenu(QMenu* subMenu) {
    subMenu->clear();
    for (int tag = 0; tag < static_cast<int>(mHeadersInMenu.size()); ++tag) {
        QAction* item = subMenu->addAction(QString::fromStdString(mHeadersInMenu[static_cast<std::size_t>(tag)].title()));
        item->setData(tag);
        // The tag is captured by value, so each item keeps its own index after the loop has moved
        // on.
        QObject::connect(item, &QAction::triggered, [this, tag] { changeField(tag); });
    }
}

void DetailQuoteViewController::changeField(int tag) {
    assertGuiThread();
    if (mClickFieldCol == -1) return;
    // The tag is checked against the present list, which clearData may have emptied since the item
    // was made.
    if (tag < 0 || tag >= static_cast<int>(mHeadersInMenu.size())) return;
    const std::optional<FieldLayout::List> changed = FieldLayout::changeField(
        mFields, mClickFieldCol, mClickFieldRow, mHeadersInMenu[static_cast<std::size_t>(tag)]);
    // When FieldLayout gives no new list for the clicked cell, the fields stay as they are.
    if (!changed) return;
    setFieldList(*changed);
}

// Writes both columns as one merged list under the product's type. The unreadable mark goes away
// just when the save succeeds, so a failed save leaves it set.
void DetailQuoteViewController::saveFieldSetting() {
    assertGuiThread();
    if (!mProduct) return;
    if (FieldLayoutFile::save(APData::getInstance().nuvelaDir(), mProduct->productCodeType(), FieldLayout::merge(mFields))) {
        mFieldFileUnreadable = false;
    }
}

// Changes what is shown but not the stored file; the defaults last beyond this selection once
// saveFieldSetting writes them.
void DetailQuoteViewController::loadDefaultFieldSetting() {
    assertGuiThread();
    if (!mProduct) return;
    setFieldList(FieldLayout::defaultHeaders(mProduct->productCodeType()));
}

}  // namespace nuvela
