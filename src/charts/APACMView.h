#pragma once
// The time-sharing page (view id 1): the intraday chart beside the detail-quote panel.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class APACMView : public PlaceholderPage {
public:
    explicit APACMView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageAcm"), frame, parent) {}
};

}  // namespace nuvela
