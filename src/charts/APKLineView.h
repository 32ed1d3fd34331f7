#pragma once
// The K-line page (view id 2): the K-line chart beside the detail-quote panel.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class APKLineView : public PlaceholderPage {
public:
    explicit APKLineView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderPage(pageTitle("pageKLine"), frame, parent) {}
};

}  // namespace nuvela
