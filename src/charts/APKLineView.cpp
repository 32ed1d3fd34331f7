/*
 * Sets up a ChartPage with deals as its one history kind and passes a period change to the column
 * twice.
 */
#include "charts/APKLineView.h"

#include "quote/messages/TQuoteHisV3.h"

#include <utility>

namespace nuvela {

APKLineView::APKLineView(const QRect& frame, QWidget* parent, ChartPageParts parts)
    : ChartPage(frame, parent, {TQuoteHisV3::kKindDeals}, std::move(parts)) {}

void APKLineView::forwardToColumn(int32_t action, const MainWindowActionObject& object1,
                                  const MainWindowActionObject& object2) {
    ChartPage::forwardToColumn(action, object1, object2);
    // The qualified base call avoids re-entering this override.
    if (action == kActionKLinePeriod) ChartPage::forwardToColumn(kActionProductSelected, object1, object2);
}

}  // namespace nuvela
