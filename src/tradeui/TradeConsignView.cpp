/*
 * Shows the day's orders and sends the cancel of a chosen one. The broker type decides everything
 * about a cancel: cellsNeeded gives the row length it takes, canAct uses that to enable the menu
 * item, and makeCancel checks it again before filling the request from fixed cell positions.
 * mCancel marks the request under way from a successful send until its answer or a new login, and
 * blocks a second one meanwhile. Received lists also go on to the follower of unknown orders.
 */
#include "tradeui/TradeConsignView.h"

#include "trade/TCancelOrder.h"
#include "trade/TFindConsign.h"
#include "trade/TradeData.h"
#include "trade/TradeFlags.h"
#include "tradeui/TradeAlert.h"
#include "tradeui/TradeText.h"
#include "tradeui/TradeUnknownOrderFollower.h"

#include <QPointer>

#include <cstdlib>

namespace nuvela {

namespace {

// cellsNeeded and makeCancel both branch on this test, so a type added here must deliver all 16
// cells, not just the order number.
bool cancelsFullOrder(const std::string& type) { return type == "jsd" || type == "sq"; }

bool cancelsByNumber(const std::string& type) {
    return type == "hs" || type == "dd" || type == "xh" || type == "xhzc" || type == "jw" || type == "zss" ||
           type == "zss2" || type == "zss3" || type == "zss4";
}

// The leading decimal number of a cell (blanks skipped, optional sign); 0 when there is none.
long long leadingNumber(std::string_view cell) { return std::strtoll(std::string(cell).c_str(), nullptr, 10); }

}  // namespace

TradeConsignView::TradeConsignView(const QRect& frame, QWidget* parent) : TradeTableTab(frame, parent) {
    // Called from this constructor, where virtual calls reach this class's overrides; from the
    // base constructor they would not.
    initLayout();
}

QStringList TradeConsignView::builtInTitles() const {
    QStringList titles;
    // The order matters beyond display: positions 1, 3 to 8 and 11 are the cells makeCancel reads
    // for number, contract, open/close, side, price, quantity, filled quantity and market.
    for (const char* key : {"status", "commitNum", "tradeUserName", "agreementNum", "openOffsetMode",
                            "buySellDirection", "commitPrice", "commitVol", "acceptVolTrade", "cacelVol",
                            "commitTime", "tradeMarketCode", "commitCenterNum", "siteNum", "commitAddr"})
        titles << TradeText::of(key);
    return titles;
}

std::vector<TradeMenuItem> TradeConsignView::menuItems() const {
    return {TradeMenuItem{QStringLiteral("撤单"), kCancelTag}, TradeMenuItem{QStringLiteral("刷新"), kRefreshTag}};
}

std::shared_ptr<TradeTableQuery> TradeConsignView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindConsign>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

// The counts follow from the highest cell makeCancel reads: row[15] needs 16 cells, row[1] needs
// 2. Reading a further cell there means raising the count here.
std::size_t TradeConsignView::cellsNeeded(const std::string& brokerType) {
    if (cancelsFullOrder(brokerType)) return 16;
    if (cancelsByNumber(brokerType)) return 2;
    return 0;
}

std::shared_ptr<TCancelOrder> TradeConsignView::makeCancel(const std::string& brokerType, const TradeReplyRow& row,
                                                           const std::string& user, const std::string& password) {
    const std::size_t needed = cellsNeeded(brokerType);
    // This check guards all the unchecked row[...] reads below, so it has to stay ahead of them.
    if (needed == 0 || row.size() < needed) return nullptr;
    auto cancel = std::make_shared<TCancelOrder>();
    cancel->setReqUser(user);
    cancel->setReqPassword(password);
    cancel->setReqEntrusetNo(std::string(row[1]));
    if (!cancelsFullOrder(brokerType)) return cancel;
    cancel->setReqFutureId(std::string(row[11]));
    cancel->setReqCode(std::string(row[3]));
    cancel->setReqAmount(std::string(row[7]));
    cancel->setReqPrice(std::string(row[6]));
    cancel->setReqBS(row[5] == "买入" ? kTradeBuy : kTradeSell);
    if (row[4] == "开仓")
        cancel->setReqKP(kTradeOpen);
    else if (row[4] == "平仓")
        cancel->setReqKP(kTradeClose);
    else if (row[4] == "平今仓" || row[4] == "平今")
        cancel->setReqKP(kTradeCloseToday);
    // What is still open is the ordered quantity less the filled one: 10 ordered and 3 filled
    // cancels "7".
    cancel->setReqCancelAmount(std::to_string(leadingNumber(row[7]) - leadingNumber(row[8])));
    cancel->setReqSysNo(std::string(row[14]));
    cancel->setReqSeatNo(std::string(row[15]));
    return cancel;
}

// Applies the same type and length conditions as makeCancel, so the menu offers a cancel only
// where a request can be built.
bool TradeConsignView::canAct(int tag, const TradeReplyRow& row) const {
    if (tag != kCancelTag) return TradeTableTab::canAct(tag, row);
    const std::size_t needed = cellsNeeded(TradeData::getInstance().clientType());
    return mCancel == nullptr && needed > 0 && row.size() >= needed;
}

void TradeConsignView::takeAnswer(TradeTableQuery& answered) {
    // The base handles the answer first; the follower then gets the rows the tab holds after that.
    TradeTableTab::takeAnswer(answered);
    TradeUnknownOrderFollower::getInstance().listSeen(dataArray());
}

void TradeConsignView::act(int tag, const TradeReplyRow& row) {
    if (tag == kCancelTag) cancel(row);
}

void TradeConsignView::cancel(const TradeReplyRow& row) {
    if (mCancel) return;  // one cancel at a time
    const TradeData& state = TradeData::getInstance();
    auto request = makeCancel(state.clientType(), row, state.tradeUser(), state.tradePassword());
    if (!request) return;
    // mCancel is set only when sendOwn reports success, so a refused send does not block later
    // cancels. The pointer serves as a mark and is not dereferenced. The answer clears it before
    // the alert is raised, so isCancelling() is already false by then.
    if (sendOwn(request, [this](RequestTrade& answered, Vesk3Context&) {
            mCancel = nullptr;
            stopSpinnerWhenIdle();
            flush(TradeText::ofAnswer(static_cast<TCancelOrder&>(answered).respContext()));
        }))
        mCancel = request.get();
}

void TradeConsignView::flush(const QString& text) { TradeAlert::inform(this, text); }

void TradeConsignView::clearForNewLogin() {
    // The former session's cancel must not keep the new session from sending its own.
    mCancel = nullptr;
    TradeTableTab::clearForNewLogin();
}

}  // namespace nuvela
