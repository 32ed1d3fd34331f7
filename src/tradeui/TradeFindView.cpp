#include "tradeui/TradeFindView.h"

namespace nuvela {

TradeFindView::TradeFindView(const QRect& frame, QWidget* parent) : QWidget(parent) { setGeometry(frame); }

}  // namespace nuvela
