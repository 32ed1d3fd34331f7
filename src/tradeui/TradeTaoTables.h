#pragma once
// The four arbitrage tables: arbitrage contracts, orders, holdings and closes. Each asks for
// the account's orders and shows the rows under titles of its own; they differ only in
// those titles. Their menu only refreshes.
#include "tradeui/TradeTableTab.h"

namespace nuvela {

class TradeTaoTable : public TradeTableTab {
    Q_OBJECT
protected:
    TradeTaoTable(const QRect& frame, QWidget* parent);
    std::shared_ptr<TradeTableQuery> makeQuery() override;
};

class TradeTaoContractView : public TradeTaoTable {
    Q_OBJECT
public:
    TradeTaoContractView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
};

class TradeTaoConsignView : public TradeTaoTable {
    Q_OBJECT
public:
    TradeTaoConsignView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
};

class TradeTaoHoldView : public TradeTaoTable {
    Q_OBJECT
public:
    TradeTaoHoldView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
};

class TradeTaoPingView : public TradeTaoTable {
    Q_OBJECT
public:
    TradeTaoPingView(const QRect& frame, QWidget* parent = nullptr);

protected:
    QStringList builtInTitles() const override;
};

}  // namespace nuvela
