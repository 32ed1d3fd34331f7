#include "trade/TFindMoney.h"

namespace nuvela {

void TFindMoney::receiveReply(const std::optional<std::string>& reply) {
    TradeReplyTable table = readTableRaw(reply);
    setRespIsSuccess(false);
    if (table.empty()) return;
    setRespIsSuccess(true);
    setRespData(std::move(table));
}

}  // namespace nuvela
