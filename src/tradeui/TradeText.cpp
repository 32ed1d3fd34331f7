#include "tradeui/TradeText.h"

#include "platform/StringsTable.h"

namespace nuvela::TradeText {

QString of(const char* key) { return QString::fromStdString(StringsTable::localized(key, key)); }

}  // namespace nuvela::TradeText
