/*
 * Fills the prototype table with one factory for each listed request class, keyed by the opcode
 * the class declares, so that an opcode leads to an object able to parse its frame.
 */
#include "quote/messages/QuoteMessagePrototypes.h"

#include "quote/Vesk3PrototypeTable.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TQuoteFixFileReq.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuotePriceTableRes.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TServerSyncTime.h"

#include <memory>

namespace nuvela {

namespace {

template <class Request>
void registerParser() {
    // Request needs a kOpCode and a default constructor. The factory builds a new object on each
    // call, so parsed state is not shared between them.
    Vesk3PrototypeTable::registerPrototype(Request::kOpCode, [] { return std::make_shared<Request>(); });
}

}  // namespace

void registerQuoteMessagePrototypes() {
    registerParser<TServerSyncTime>();
    registerParser<TQuoteZipHQV3>();
    registerParser<TQuotePriceTableRes>();
    registerParser<TQuoteReqPriceTable>();
    registerParser<TQuoteHisV3>();
    registerParser<TQuoteFixFileReq>();
    registerParser<TCodeTableReq>();
}

}  // namespace nuvela
