/*
 * Reads the reply into a bounded table; an empty table makes the reply text the refusal, otherwise
 * the table is stored whole.
 */
#include "trade/TFindMoney.h"

#include "trade/TradeReplyTableReader.h"

namespace nuvela {

void TFindMoney::receiveReply(const std::optional<std::string>& reply) {
    TradeReplyRead read = TradeReplyTableReader::readBounded(reply);
    setRespIsSuccess(false);
    if (read.table.empty()) {
        setRespRefusal(reply);
        return;
    }
    setRespIsSuccess(true);
    setRespLeftOut(read.leftOut);
    setRespData(std::move(read.table));
}

}  // namespace nuvela
