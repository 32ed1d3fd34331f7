#pragma once
// The positions tab: the account's open positions, as the broker sends them. Its columns
// are titled by the reply's own title row (brokers order their position columns
// differently); before the first answer the built-in titles stand. Columns are 90 wide.
// Its menu closes the chosen position: the order window opens prefilled with the closing
// order (product, quantity, the opposite side, close), and the positions are asked again
// when it ends while the login lasts.
#include "tradeui/TradeTableTab.h"

namespace nuvela {

class TradeHoldView : public TradeTableTab {
    Q_OBJECT
public:
    static constexpr int kCloseTag = 0;

    TradeHoldView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
    QStringList titlesForAnswer() const override;
    int columnWidth() const override { return 90; }
    std::vector<TradeMenuItem> menuItems() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
    bool canAct(int tag, const TradeReplyRow& row) const override;
    void act(int tag, const TradeReplyRow& row) override;
};

}  // namespace nuvela
