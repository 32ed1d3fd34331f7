#pragma once
// The deals tab: the account's deals, as the broker sends them; its menu only refreshes.
#include "tradeui/TradeTableTab.h"

namespace nuvela {

class TradeDealView : public TradeTableTab {
    Q_OBJECT
public:
    TradeDealView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
};

}  // namespace nuvela
