/*
 * Builds a QTabBar whose look comes from one style sheet, with the tab height filled in at %1.
 */
#include "tradeui/TradeTabStrip.h"

namespace nuvela {

// The parent owns the strip; with a null parent the caller has to delete it.
QTabBar* makeTradeTabStrip(QWidget* parent, int tabHeight) {
    auto* strip = new QTabBar(parent);
    strip->setDrawBase(false);
    strip->setExpanding(false);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setStyleSheet(QStringLiteral(
        "QTabBar::tab { height: %1px; padding: 0px 10px; margin-right: 1px; color: #333333; background: #e8e8e8;"
        " border: 1px solid #b4b4b4; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QTabBar::tab:selected { background: white; color: black; }").arg(tabHeight));
    return strip;
}

}  // namespace nuvela
