#pragma once
// The K-line page (view id 2): the K-line chart beside the detail-quote panel. The chart
// asks for its bars itself; the page asks for the snapshot and the day's deals (history
// kind 0) for the column, and subscribes to the product's pushes.
//
// The column starts afresh only on a product or a refresh, yet after a new period or bar
// style (action 1) the page sends the snapshot and the day's deals again: the column gets
// action 1 and then action 2, so that it takes them as new.
#include "charts/ChartPage.h"

namespace nuvela {

class APKLineView : public ChartPage {
public:
    explicit APKLineView(const QRect& frame, QWidget* parent = nullptr, ChartPageParts parts = {});

protected:
    void forwardToColumn(int32_t action, const MainWindowActionObject& object1,
                         const MainWindowActionObject& object2) override;
};

}  // namespace nuvela
