#pragma once
// The tick chart page (view id 3): the tick chart beside the detail-quote panel.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class APLightningView : public PlaceholderPage {
public:
    explicit APLightningView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageLightning"), frame, parent) {}
};

}  // namespace nuvela
