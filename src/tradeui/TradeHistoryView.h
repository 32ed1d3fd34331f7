#pragma once
// The history tab: the account's trades of the last week (from six days before the moment of
// asking to that day, as the exchange's UTC+8 dates, whatever the machine's zone); its menu
// only refreshes.
#include "tradeui/TradeTableTab.h"

#include <chrono>
#include <functional>

namespace nuvela {

class TradeHistoryView : public TradeTableTab {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::chrono::seconds kRange{518400};  // six days

    TradeHistoryView(const QRect& frame, QWidget* parent = nullptr);
    // Where "now" comes from (the system clock unless set).
    void setClock(Clock clock) { mClock = std::move(clock); }

protected:
    QStringList builtInTitles() const override;
    std::shared_ptr<TradeTableQuery> makeQuery() override;

private:
    Clock mClock;
};

}  // namespace nuvela
