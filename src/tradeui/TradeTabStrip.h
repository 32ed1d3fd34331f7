#pragma once
// The light tab strip of the trade windows (the panel's own tabs, the query tabs, the
// arbitrage tabs): tabs of the given height at the top of the strip, no base line of
// Qt's own, not stretched, not taking the keyboard focus.
#include <QTabBar>

namespace nuvela {

QTabBar* makeTradeTabStrip(QWidget* parent, int tabHeight);

}  // namespace nuvela
