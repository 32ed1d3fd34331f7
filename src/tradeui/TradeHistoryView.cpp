/*
 * Adds a date range to the shared table tab: each query runs from six days before the clock's
 * "now" to that day, with the account details read afresh.
 */
#include "tradeui/TradeHistoryView.h"

#include "trade/TFindHistory.h"
#include "trade/TradeData.h"
#include "trade/TradeDateFormat.h"
#include "tradeui/TradeText.h"

namespace nuvela {

TradeHistoryView::TradeHistoryView(const QRect& frame, QWidget* parent)
    : TradeTableTab(frame, parent), mClock([] { return std::chrono::system_clock::now(); }) {
    initLayout();
}

QStringList TradeHistoryView::builtInTitles() const {
    QStringList titles;
    for (const char* key : {"tradeUserName", "tradeDate", "tradeTime", "agreement", "openOffsetMode",
                            "buySellDirection", "acceptPriceTrade", "acceptVolTrade", "dealMoney", "offsetUpDown",
                            "marketUpDown", "commitNum"})
        titles << TradeText::of(key);
    return titles;
}

std::shared_ptr<TradeTableQuery> TradeHistoryView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    // The clock is read once so that both dates come from the same moment, even around midnight.
    // Asked on the 10th, the range starts on the 4th and covers seven dates.
    const auto end = mClock();
    auto query = std::make_shared<TFindHistory>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    query->setReqStartDate(getDateFormat(end - kRange));
    query->setReqEndDate(getDateFormat(end));
    return query;
}

}  // namespace nuvela
