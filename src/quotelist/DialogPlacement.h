#pragma once
// Where the selection dialogs open on the primary screen (a 1280 x 800 screen is assumed
// when there is none).
#include <QRect>

namespace nuvela::DialogPlacement {

QRect centred(int width, int height);
// Horizontally centred at the top edge of the screen.
QRect topCentred(int width, int height);

}  // namespace nuvela::DialogPlacement
