#pragma once
// The time-sharing page (view id 1): the intraday chart beside the detail-quote panel. It
// asks for the snapshot, the day's minute records (history kind 1) and the day's deals
// (kind 0), and subscribes to the product's pushes.
#include "charts/ChartPage.h"

namespace nuvela {

class APACMView : public ChartPage {
public:
    explicit APACMView(const QRect& frame, QWidget* parent = nullptr, ChartPageParts parts = {});
};

}  // namespace nuvela
