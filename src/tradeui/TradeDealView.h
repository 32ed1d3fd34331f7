#pragma once
// The deals tab: the account's deals of today, asked with the broker's today's-trades
// operation and shown as the broker sends them; its menu only refreshes. The broker's own
// title row names the columns (the brokers word and order them differently); before the
// first answer the built-in titles stand. A broker without that operation is said to offer
// no deals list, rather than shown as an empty one.
#include "tradeui/TradeTableTab.h"

namespace nuvela {

class TradeDealView : public TradeTableTab {
    Q_OBJECT
public:
    TradeDealView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
    QStringList titlesForAnswer() const override;
    QString notOfferedText() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
};

}  // namespace nuvela
