/*
 * Sets up a ChartPage with deals as its one history kind; the rest is inherited.
 */
#include "charts/APLightningView.h"

#include "quote/messages/TQuoteHisV3.h"

#include <utility>

namespace nuvela {

APLightningView::APLightningView(const QRect& frame, QWidget* parent, ChartPageParts parts)
    : ChartPage(frame, parent, {TQuoteHisV3::kKindDeals}, std::move(parts)) {}

}  // namespace nuvela
