#pragma once
// The arbitrage container: a strip of four tabs (arbitrage contracts, orders, holdings,
// closes) near its bottom edge and the chosen table above it. Choosing a tab asks its table
// to query (nothing goes without a trade client). A view a window can host; none does yet.
#include <QPointer>
#include <QWidget>

#include <vector>

class QTabBar;

namespace nuvela {

class TradeTableTab;

class TradeTaoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 330;
    static constexpr int kStripHeight = 40;
    static constexpr int kStripBottom = 50;
    static constexpr int kTableBottom = 100;

    explicit TradeTaoView(const QRect& frame, QWidget* parent = nullptr);

    QTabBar* tabView() const { return mTabView; }
    const std::vector<TradeTableTab*>& tables() const { return mArray; }
    TradeTableTab* shownTable() const { return mView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void tabSelected(int index);
    void placeTabs();

    QTabBar* mTabView;
    std::vector<TradeTableTab*> mArray;  // contract, consign, hold, ping; children of this view
    QPointer<TradeTableTab> mView;
};

}  // namespace nuvela
