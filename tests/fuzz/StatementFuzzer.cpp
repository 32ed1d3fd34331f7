// libFuzzer target: a settlement statement as both transports cut it out of the answer
// (the HTTP body without its lead and tail; the TCP line after its length prefix) and as
// the statement request takes it; the text a window then shows keeps no direction control.
#include "FuzzSupport.h"
#include "trade/ImplTradeClientWithHttp.h"
#include "trade/TFindBill.h"
#include "trade/TradeEventDelivery.h"

#include <cstddef>
#include <cstdint>
#include <string>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string statement = ImplTradeClientWithHttp::statementOfBody(body);
    fuzz::require(statement.size() <= body.size(), "a statement longer than its body");
    fuzz::require(body.find(statement) != std::string::npos, "a statement that is not part of its body");
    const TradeExchangeOutcome outcome = TradeExchangeOutcome::reply(statement);
    fuzz::require(outcome.text && outcome.text->find("\u202E") == std::string::npos, "an override kept");
    TFindBill request;
    request.receiveReply(outcome.text);
    if (outcome.text->empty()) fuzz::require(!request.respIsSuccess(), "an empty statement taken as one");
    return 0;
}
