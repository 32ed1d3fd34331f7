#pragma once
// The data-detail page (view id 6): ticks, minute data and K-line bars of the selected product.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class DetailView : public PlaceholderPage {
public:
    explicit DetailView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageDetail"), frame, parent) {}
};

}  // namespace nuvela
