#pragma once
// The per-price volume page (view id 9): outer and inner volume by price.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class SellBuyPriceView : public PlaceholderPage {
public:
    explicit SellBuyPriceView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageSellBuy"), frame, parent) {}
};

}  // namespace nuvela
