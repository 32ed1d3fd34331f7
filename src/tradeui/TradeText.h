#pragma once
// The trade windows' texts: keys of the "InfoPlist" strings table. A missing key shows
// the key itself, so a gap is seen rather than an empty caption.
#include "trade/TradeTransportFailure.h"

#include <QString>

#include <optional>
#include <string>

namespace nuvela::TradeText {

QString of(const char* key);
// A broker's answer as an alert shows it: the text as it came, or the line saying that the
// answer held nothing readable (an alert is never empty).
QString ofAnswer(const std::optional<std::string>& answer);
// Why an exchange brought no reply, in the trader's words (empty for None).
QString ofFailure(TradeTransportFailure failure);

}  // namespace nuvela::TradeText
