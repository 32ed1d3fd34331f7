/*
 * Lists the positions and lets a row be closed through the order window. canAct() decides whether
 * closing is offered, act() runs the window and then asks for the list again, and other menu tags
 * go to the base class.
 */
#include "tradeui/TradeHoldView.h"

#include "trade/TFindHold.h"
#include "trade/TradeData.h"
#include "tradeui/TradeClosePosition.h"
#include "tradeui/TradeText.h"

#include <QPointer>

namespace nuvela {

TradeHoldView::TradeHoldView(const QRect& frame, QWidget* parent) : TradeTableTab(frame, parent) { initLayout(); }

QStringList TradeHoldView::builtInTitles() const {
    QStringList titles;
    for (const char* key : {"tradeUserName", "tradeMarket", "code", "agreement", "buySellDirection", "now", "hungUp",
                            "useable", "avPriceLong"})
        titles << TradeText::of(key);
    return titles;
}

QStringList TradeHoldView::titlesForAnswer() const { return titlesFromReply(); }

std::vector<TradeMenuItem> TradeHoldView::menuItems() const {
    return {TradeMenuItem{TradeText::of("typeTitleOffset"), kCloseTag}, TradeMenuItem{TradeText::of("reflush"), kRefreshTag}};
}

bool TradeHoldView::canAct(int tag, const TradeReplyRow& row) const {
    if (tag != kCloseTag) return TradeTableTab::canAct(tag, row);
    // Only the row's length counts here. A row with an unknown side still yields an order, so the
    // item stays enabled and run() explains the refusal.
    return TradeClosePosition::orderOf(row, TradeData::getInstance().clientType()).has_value();
}

void TradeHoldView::act(int tag, const TradeReplyRow& row) {
    if (tag != kCloseTag) {
        TradeTableTab::act(tag, row);
        return;
    }
    // The window runs its own event loop, during which this view may be destroyed; the guard is
    // tested before any member is used again.
    QPointer<TradeHoldView> self(this);
    if (!TradeClosePosition::run(this, row) || !self) return;
    // The login may have ended while the window was open, so it is checked again before asking.
    if (TradeData::getInstance().isLogin()) netRequest();
}

std::shared_ptr<TradeTableQuery> TradeHoldView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindHold>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

}  // namespace nuvela
