#pragma once
// The transaction statistics page (view id 7).
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class TransactionStatisticsView : public PlaceholderPage {
public:
    explicit TransactionStatisticsView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageStatistics"), frame, parent) {}
};

}  // namespace nuvela
