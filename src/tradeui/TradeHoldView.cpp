#include "tradeui/TradeHoldView.h"

#include "trade/TFindHold.h"
#include "trade/TradeData.h"
#include "tradeui/TradeText.h"

namespace nuvela {

TradeHoldView::TradeHoldView(const QRect& frame, QWidget* parent) : TradeTableTab(frame, parent) { initLayout(); }

QStringList TradeHoldView::builtInTitles() const {
    QStringList titles;
    for (const char* key : {"tradeUserName", "tradeMarket", "code", "agreement", "buySellDirection", "now", "hungUp",
                            "useable", "avPriceLong"})
        titles << TradeText::of(key);
    return titles;
}

QStringList TradeHoldView::titlesForAnswer() const {
    if (!headArray() || headArray()->empty()) return builtInTitles();
    QStringList titles;
    for (const std::string& title : *headArray()) titles << QString::fromStdString(title);
    // A row written "a;b;|" ends in an empty cell: no column without a title at the end.
    while (!titles.isEmpty() && titles.last().isEmpty()) titles.removeLast();
    return titles.isEmpty() ? builtInTitles() : titles;
}

std::vector<TradeMenuItem> TradeHoldView::menuItems() const {
    return {TradeMenuItem{TradeText::of("reflush"), kRefreshTag}};
}

std::shared_ptr<TradeTableQuery> TradeHoldView::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindHold>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

}  // namespace nuvela
