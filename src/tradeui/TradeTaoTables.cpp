/*
 * Gives four tables one shared query and a set of column titles each. Every table's own
 * constructor calls initLayout(), which asks for builtInTitles(); from the shared base constructor
 * that call would meet a pure virtual. Titles label reply cells by position, so moving a key
 * changes what a column claims to show while its cells stay where they are.
 */
#include "tradeui/TradeTaoTables.h"

#include "trade/TFindConsign.h"
#include "trade/TradeData.h"
#include "tradeui/TradeText.h"

#include <initializer_list>

namespace nuvela {

namespace {

QStringList translated(std::initializer_list<const char*> keys) {
    QStringList titles;
    for (const char* key : keys) titles << TradeText::of(key);
    return titles;
}

}  // namespace

TradeTaoTable::TradeTaoTable(const QRect& frame, QWidget* parent) : TradeTableTab(frame, parent) {}

// Builds a new query each time and reads the user and password at that moment, so a request made
// after another login carries the new account.
std::shared_ptr<TradeTableQuery> TradeTaoTable::makeQuery() {
    const TradeData& state = TradeData::getInstance();
    auto query = std::make_shared<TFindConsign>();
    query->setReqUser(state.tradeUser());
    query->setReqPassword(state.tradePassword());
    return query;
}

TradeTaoContractView::TradeTaoContractView(const QRect& frame, QWidget* parent) : TradeTaoTable(frame, parent) {
    initLayout();
}

QStringList TradeTaoContractView::builtInTitles() const {
    return translated({"tradeUserName", "tradeMarket", "commit", "buySelldirection", "openOffsetMode", "commitNum",
                       "tradeStatus", "idNum", "moreCurrentOffsetPrice", "emptyCurrentOpenPrice",
                       "emptyCurrentOffsetPrice", "arbitrageMode"});
}

TradeTaoConsignView::TradeTaoConsignView(const QRect& frame, QWidget* parent) : TradeTaoTable(frame, parent) {
    initLayout();
}

QStringList TradeTaoConsignView::builtInTitles() const {
    return translated({"tradeUserName", "tradeMarket", "agreementNum", "buySellDirection", "openOffsetMode",
                       "commitVol", "acceptVolTrade", "commitPrice", "holdAvPrice", "tradeStatus", "commitNum"});
}

TradeTaoHoldView::TradeTaoHoldView(const QRect& frame, QWidget* parent) : TradeTaoTable(frame, parent) {
    initLayout();
}

QStringList TradeTaoHoldView::builtInTitles() const {
    // The keys are looked up first and the last title is appended as it stands, making seven
    // columns.
    return translated({"labelAccount", "tradeMarket", "agreementNum", "buySellDirection", "idHoldVol", "tradeMarket"})
           << QStringLiteral("委托号");
}

TradeTaoPingView::TradeTaoPingView(const QRect& frame, QWidget* parent) : TradeTaoTable(frame, parent) {
    initLayout();
}

QStringList TradeTaoPingView::builtInTitles() const {
    // These titles are literals and do not pass through the strings table.
    return {QStringLiteral("账户"),     QStringLiteral("交易所"),   QStringLiteral("合约号"), QStringLiteral("买卖方向"),
            QStringLiteral("平仓数量"), QStringLiteral("平仓均价"), QStringLiteral("委托号")};
}

}  // namespace nuvela
