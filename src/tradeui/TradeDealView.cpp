/*
 * Supplies what sets the deals tab apart from the shared table tab: its starting titles, the
 * reply's own titles once an answer is in, the text for a broker without the operation, and the
 * query. User and password are read from the trade state whenever a query is made, so a later
 * login needs no new tab.
 */
#include "tradeui/TradeDealView.h"

#include "trade/TFindDeal.h"
#include "trade/TradeData.h"
#include "tradeui/TradeText.h"

namespace nuvela {

TradeDealView::TradeDealView(const QRect& frame, QWidget* parent) : TradeTableTab(frame, parent) { initLayout(); }

QStringList TradeDealView::builtInTitles() const {
    QStringList titles;
    for (const char* key : {"tradeUserName", "tradeDate", "tradeTime", "agreementNum", "openOffsetMode",
                            "buySellDirection", "holdAvPrice", "acceptVolTrade", "commitNum"})
        titles << TradeText::of(key);
    return titles;
}

QStringList TradeDealView::titlesForAnswer() const { return titlesFromReply(); }

QString TradeDealView::notOfferedText() const { return TradeText::of("dealsNotOffered"); }

std::shared_ptr<TradeTableQuery> TradeDealView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindDeal>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

}  // namespace nuvela
