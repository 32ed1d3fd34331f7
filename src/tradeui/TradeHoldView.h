#pragma once
// The positions tab: the account's open positions, as the broker sends them. Its columns
// are titled by the reply's own title row (brokers order their position columns
// differently); before the first answer the built-in titles stand. Columns are 90 wide.
#include "tradeui/TradeTableTab.h"

namespace nuvela {

class TradeHoldView : public TradeTableTab {
    Q_OBJECT
public:
    TradeHoldView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
    QStringList titlesForAnswer() const override;
    int columnWidth() const override { return 90; }
    std::vector<TradeMenuItem> menuItems() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
};

}  // namespace nuvela
