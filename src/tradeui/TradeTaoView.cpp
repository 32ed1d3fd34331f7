/*
 * Switches between four tables that stay alive as children of this view. The tab index is used
 * directly as the index into mArray, so the order of the tab keys and of the tables must match.
 */
#include "tradeui/TradeTaoView.h"

#include "tradeui/TradeTabStrip.h"
#include "tradeui/TradeTaoTables.h"
#include "tradeui/TradeText.h"

namespace nuvela {

TradeTaoView::TradeTaoView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    mTabView = makeTradeTabStrip(this, 28);
    for (const char* key : {"agreementSeach", "commitSeach", "holdSeach", "offsetSeach"})
        mTabView->addTab(TradeText::of(key));
    const QRect table(0, 0, width(), std::max(0, height() - kTableBottom));
    mArray = {new TradeTaoContractView(table, this), new TradeTaoConsignView(table, this),
              new TradeTaoHoldView(table, this), new TradeTaoPingView(table, this)};
    for (std::size_t i = 1; i < mArray.size(); ++i) mArray[i]->hide();
    mView = mArray[0];
    placeTabs();
    // Connected last: adding the first tab already changes the current index, and that must not
    // reach tabSelected(). The first table is therefore shown without being asked to query here.
    connect(mTabView, &QTabBar::currentChanged, this, &TradeTaoView::tabSelected);
}

void TradeTaoView::placeTabs() {
    // At height 400 the tables end at 300 and the strip spans 350 to 390.
    mTabView->setGeometry(0, height() - kStripBottom, kStripWidth, kStripHeight);
    for (TradeTableTab* table : mArray) table->setGeometry(0, 0, width(), std::max(0, height() - kTableBottom));
}

void TradeTaoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTabs();
}

void TradeTaoView::tabSelected(int index) {
    if (index < 0 || index >= static_cast<int>(mArray.size())) return;
    TradeTableTab* chosen = mArray[static_cast<std::size_t>(index)];
    if (mView && mView != chosen) mView->hide();
    chosen->netRequest();
    mView = chosen;
    chosen->show();
}

}  // namespace nuvela
