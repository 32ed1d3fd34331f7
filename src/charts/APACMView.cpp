/*
 * Sets up a ChartPage that requests minute records, then deals; its other behaviour is inherited.
 */
#include "charts/APACMView.h"

#include "quote/messages/TQuoteHisV3.h"

#include <utility>

namespace nuvela {

APACMView::APACMView(const QRect& frame, QWidget* parent, ChartPageParts parts)
    : ChartPage(frame, parent, {TQuoteHisV3::kKindMinutes, TQuoteHisV3::kKindDeals}, std::move(parts)) {}

}  // namespace nuvela
