/*
 * Picks a gateway operation by the class of a trade request and returns the text that operation
 * makes. The base versions of the broker-specific operations answer that there is no layout, so a
 * broker codec overrides just the ones it can encode. The four bank-transfer operations are
 * complete here: each hands a fixed layout, the account's user and password and, for the transfer
 * itself, the request's fields to encode(). encode() renders the Param text first and then adds
 * the account's address, so the account has to be set before codeContext() is called.
 */
#include "trade/TradeOperationCodec.h"

#include "quote/Vesk3Account.h"
#include "trade/RequestTrade.h"
#include "trade/TCancelOrder.h"
#include "trade/TFindBill.h"
#include "trade/TFindCode.h"
#include "trade/TFindConsign.h"
#include "trade/TFindHistory.h"
#include "trade/TFindHold.h"
#include "trade/TFindMaxConsign.h"
#include "trade/TFindMoney.h"
#include "trade/TFindToday.h"
#include "trade/TQueryPrice.h"
#include "trade/TUserOrder.h"
#include "trade/TUserPassword.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TUserTradeLoginOut.h"
#include "trade/TradeParamLayout.h"
#include "trade/TransferExecuteContext.h"
#include "trade/TransferQueryAccountBankContext.h"
#include "trade/TransferQueryClearingBankContext.h"
#include "trade/TransferQueryHistoryContext.h"

namespace nuvela {

namespace {

using L = TradeParamLayout;

// The pointer form of dynamic_cast gives null for a request of another class instead of throwing,
// which lets codeContext() try one class after the other. It also matches classes derived from
// Request. The result points into the caller's request and owns nothing.
template <class Request>
const Request* as(const RequestTrade& request) {
    return dynamic_cast<const Request*>(&request);
}

}  // namespace

// The first class that matches wins, so a class derived from another one in this chain has to be
// tested before its base. The operations are virtual, so each call lands in the broker's override
// where there is one.
TradeRequestText TradeOperationCodec::codeContext(const RequestTrade& request) const {
    if (const auto* r = as<TUserTradeLogin>(request)) return doLogin(*r);
    if (const auto* r = as<TUserOrder>(request)) return doOrder(*r);
    if (const auto* r = as<TCancelOrder>(request)) return doCancelOrder(*r);
    if (const auto* r = as<TFindConsign>(request)) return doQueryOrder(*r);
    if (const auto* r = as<TFindHold>(request)) return doQueryHold(*r);
    if (const auto* r = as<TFindToday>(request)) return doQueryTodayTrade(*r);
    if (const auto* r = as<TFindHistory>(request)) return doQueryHistoryTrade(*r);
    if (const auto* r = as<TFindMoney>(request)) return doQueryMoney(*r);
    if (const auto* r = as<TUserTradeLoginOut>(request)) return doLogout(*r);
    if (const auto* r = as<TFindBill>(request)) return doQueryBill(*r);
    if (const auto* r = as<TUserPassword>(request)) return doQueryPassword(*r);
    if (const auto* r = as<TFindMaxConsign>(request)) return doQueryMaxConsign(*r);
    if (const auto* r = as<TFindCode>(request)) return doQueryCode(*r);
    if (const auto* r = as<TransferExecuteContext>(request)) return doTransferExecute(*r);
    if (const auto* r = as<TransferQueryAccountBankContext>(request)) return doTransferQueryAccount(*r);
    if (const auto* r = as<TransferQueryClearingBankContext>(request)) return doTransferQueryClearing(*r);
    if (const auto* r = as<TransferQueryHistoryContext>(request)) return doTransferQueryHistory(*r);
    // A request of no class above ends with the same status as an operation the broker does not
    // override; the caller cannot tell the two apart.
    return TradeRequestText::noLayout();
}

// The default column maps are the ones RequestTrade sets up; a broker whose reply tables differ
// overrides this.
void TradeOperationCodec::initTableFormater(TableFormater& formater) const { RequestTrade::initTableFormater(formater); }

TradeRequestText TradeOperationCodec::encode(std::string_view path, std::string_view layout,
                                             std::initializer_list<std::string_view> fields) const {
    // Rendering comes first, so a refused field ends the call before an address or URL is put
    // together.
    std::optional<std::string> param = TradeParamLayout::render(layout, fields);
    if (!param) return TradeRequestText::refusedField();
    const std::string host = mAccount ? mAccount->getHost() : std::string();
    const int32_t port = mAccount ? mAccount->getPort() : 0;
    return TradeRequestText::encoded(host, port, std::string(path), std::move(*param));
}

std::string TradeOperationCodec::user() const { return mAccount ? mAccount->_user() : std::string(); }

std::string TradeOperationCodec::password() const { return mAccount ? mAccount->_password() : std::string(); }

TradeRequestText TradeOperationCodec::doLogin(const TUserTradeLogin&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doOrder(const TUserOrder&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doCancelOrder(const TCancelOrder&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doQueryOrder(const TFindConsign&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doQueryHold(const TFindHold&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doQueryTodayTrade(const TFindToday&) const {
    return TradeRequestText::noLayout();
}
TradeRequestText TradeOperationCodec::doQueryHistoryTrade(const TFindHistory&) const {
    return TradeRequestText::noLayout();
}
TradeRequestText TradeOperationCodec::doQueryMoney(const TFindMoney&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doLogout(const TUserTradeLoginOut&) const {
    return TradeRequestText::noLayout();
}
TradeRequestText TradeOperationCodec::doQueryBill(const TFindBill&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doQueryPassword(const TUserPassword&) const {
    return TradeRequestText::noLayout();
}
TradeRequestText TradeOperationCodec::doQueryMaxConsign(const TFindMaxConsign&) const {
    return TradeRequestText::noLayout();
}
TradeRequestText TradeOperationCodec::doQueryCode(const TFindCode&) const { return TradeRequestText::noLayout(); }
TradeRequestText TradeOperationCodec::doQueryPrice(const TQueryPrice&) const { return TradeRequestText::noLayout(); }

// The order of the fields is the order of the slots. An unset field keeps its place as an empty
// text: user "u", password "p" and nothing else set give "72|u|p||||||".
TradeRequestText TradeOperationCodec::doTransferExecute(const TransferExecuteContext& r) const {
    // The fields are views of temporary strings, which live until this return statement ends, long
    // enough for encode() to copy them. A list of views kept in a variable for a later call would
    // dangle.
    return encode(kGoPath, "72|{}|{}|{}|{}|{}|{}|{}|",
                  {user(), password(), L::text(r.reqMovePassword()), L::text(r.reqOpWay()), L::text(r.reqMoney()),
                   L::text(r.reqBankId()), L::text(r.reqBankPassword())});
}

// The request has no name because nothing of it goes into the text: user "u" and password "p" give
// "401|u|p|".
TradeRequestText TradeOperationCodec::doTransferQueryAccount(const TransferQueryAccountBankContext&) const {
    return encode(kGoPath, "401|{}|{}|", {user(), password()});
}

TradeRequestText TradeOperationCodec::doTransferQueryClearing(const TransferQueryClearingBankContext&) const {
    return encode(kGoPath, "400|{}|{}|", {user(), password()});
}

// As in the other two account queries, only the user and password fill the slots; the operation
// number alone tells the three apart.
TradeRequestText TradeOperationCodec::doTransferQueryHistory(const TransferQueryHistoryContext&) const {
    return encode(kGoPath, "71|{}|{}|", {user(), password()});
}

}  // namespace nuvela
