#pragma once
// The trade windows' texts: keys of the "InfoPlist" strings table. A missing key shows
// the key itself, so a gap is seen rather than an empty caption.
#include <QString>

namespace nuvela::TradeText {

QString of(const char* key);

}  // namespace nuvela::TradeText
