#pragma once
// The trade windows' texts: keys of the "InfoPlist" strings table. A missing key shows
// the key itself, so a gap is seen rather than an empty caption.
#include "trade/TradeTransportFailure.h"

#include <QString>

namespace nuvela::TradeText {

QString of(const char* key);
// Why an exchange brought no reply, in the trader's words (empty for None).
QString ofFailure(TradeTransportFailure failure);

}  // namespace nuvela::TradeText
