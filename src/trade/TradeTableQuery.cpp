#include "trade/TradeTableQuery.h"

namespace nuvela {

void TradeTableQuery::receiveReply(const std::optional<std::string>& reply) {
    TradeReplyTable table = readTableRaw(reply);
    prepareTable(table);
    mRespIsSuccess = false;
    if (table.empty()) return;
    mRespIsSuccess = true;
    mRespTitle = _getHeadOfTable(table);
    mRespData = _getBodyOfTable(table, true);
}

}  // namespace nuvela
