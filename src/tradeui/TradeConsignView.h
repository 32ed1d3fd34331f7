#pragma once
// The open-orders tab: the day's orders of the account (status, side and open/close already
// worded by the query), and the cancel of the selected order. Which cells of the order row
// the cancel reads depends on the session's broker type: the full order (futures id, code,
// quantity, price, side, open/close, order, system and seat numbers) for "jsd" and "sq",
// the order number alone for the others. A row too short for what its broker needs cannot
// be cancelled. One cancel at a time; its answer is shown as the broker wrote it, and the
// list is not asked again: the user refreshes. The order numbers of each list it receives
// are handed to the follower of unknown orders: an order sent later is none of them.
#include "tradeui/TradeTableTab.h"

#include <memory>
#include <string>

namespace nuvela {

class TCancelOrder;

class TradeConsignView : public TradeTableTab {
    Q_OBJECT
public:
    static constexpr int kCancelTag = 0;

    TradeConsignView(const QRect& frame, QWidget* parent = nullptr);

    // The cancel of the order row under the broker type; none when the type has no cancel
    // or the row is too short for it.
    static std::shared_ptr<TCancelOrder> makeCancel(const std::string& brokerType, const TradeReplyRow& row,
                                                    const std::string& user, const std::string& password);
    // How many cells of an order row the cancel reads (0: the type has none).
    static std::size_t cellsNeeded(const std::string& brokerType);
    bool isCancelling() const { return mCancel != nullptr; }
    void clearForNewLogin() override;

protected:
    QStringList builtInTitles() const override;
    std::vector<TradeMenuItem> menuItems() const override;
    bool canAct(int tag, const TradeReplyRow& row) const override;
    void act(int tag, const TradeReplyRow& row) override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;
    void takeAnswer(TradeTableQuery& answered) override;

private:
    void cancel(const TradeReplyRow& row);
    void flush(const QString& text);

    const void* mCancel = nullptr;  // the cancel on its way, if any
};

}  // namespace nuvela
