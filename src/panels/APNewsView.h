#pragma once
// The news page (view id 5). It takes no page actions.
// A stand-in until the page is built: it shows its name.
#include "shell/PlaceholderPage.h"

namespace nuvela {

class APNewsView : public PlaceholderView {
public:
    explicit APNewsView(const QRect& frame, QWidget* parent = nullptr) : PlaceholderView(pageTitle("pageNews"), frame, parent) {}
};

}  // namespace nuvela
