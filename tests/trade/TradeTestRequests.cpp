/*
 * Builds filled-in trade requests from fixed values, so that tests can run any operation by name
 * or walk through all of them. Small factories create a request, put in the credentials where the
 * operation has them, and add its own fields. A table pairs each name with its factory, and the
 * lookup by name goes through that same table, so a new entry reaches both kinds of test. Every
 * call of a factory makes a new request, so a reply received by one test does not show up in
 * another.
 */
#include "TradeTestRequests.h"

#include "trade/TCancelOrder.h"
#include "trade/TFindBill.h"
#include "trade/TFindCode.h"
#include "trade/TFindConsign.h"
#include "trade/TFindDeal.h"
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
#include "trade/TransferExecuteContext.h"
#include "trade/TransferQueryAccountBankContext.h"
#include "trade/TransferQueryClearingBankContext.h"
#include "trade/TransferQueryHistoryContext.h"

#include <stdexcept>

namespace nuvela::test {

namespace {

constexpr const char* kUser = "8001";
constexpr const char* kPassword = "pw1";

// Returns the concrete type, not RequestTrade, so that callers can go on to set fields that only
// this request has.
template <class Request>
std::shared_ptr<Request> withCredentials() {
    auto request = std::make_shared<Request>();
    request->setReqUser(kUser);
    request->setReqPassword(kPassword);
    return request;
}

// Separate from withCredentials because the login and logout requests spell their setter
// setReqPassWord, with a capital W. It returns the base type, so its instances can go into the
// table directly.
template <class Request>
std::shared_ptr<RequestTrade> loginLike() {
    auto request = std::make_shared<Request>();
    request->setReqUser(kUser);
    request->setReqPassWord(kPassword);
    return request;
}

// The type is the character '2', not the number 2. The new password differs from the current one,
// so a mix-up of the two shows.
std::shared_ptr<RequestTrade> password() {
    auto request = withCredentials<TUserPassword>();
    request->setReqLType('2');
    request->setReqNewPassword("pw2");
    return request;
}

// Each field has a value of its own, so two swapped fields show up in what is sent. In particular,
// the order's amount is 3 and the amount to cancel is 2.
std::shared_ptr<RequestTrade> cancel() {
    auto request = withCredentials<TCancelOrder>();
    request->setReqFutureId("F9");
    request->setReqCode("cu1209");
    request->setReqAmount("3");
    request->setReqPrice("61230");
    request->setReqBS(kTradeBuy);
    request->setReqKP(kTradeClose);
    request->setReqEntrusetNo("E77");
    request->setReqCancelAmount("2");
    request->setReqSysNo("S1");
    request->setReqSeatNo("T1");
    return request;
}

// The range crosses the end of a month. bill() uses the same dates, but its request names the
// first one BeginDate instead of StartDate.
std::shared_ptr<RequestTrade> history() {
    auto request = withCredentials<TFindHistory>();
    request->setReqStartDate("20120428");
    request->setReqEndDate("20120503");
    return request;
}

std::shared_ptr<RequestTrade> bill() {
    auto request = withCredentials<TFindBill>();
    request->setReqBeginDate("20120428");
    request->setReqEndDate("20120503");
    return request;
}

// Sets no amount: the quantity is what this request asks for.
std::shared_ptr<RequestTrade> maxConsign() {
    auto request = withCredentials<TFindMaxConsign>();
    request->setReqCode("cu1209");
    request->setReqKP(kTradeClose);
    request->setReqBS(kTradeBuy);
    request->setReqPrice("61230");
    return request;
}

// Leaves the trading user and password unset and fills in only the transfer's own two passwords.
// They differ, so one sent in place of the other is noticed.
std::shared_ptr<RequestTrade> transfer() {
    auto request = std::make_shared<TransferExecuteContext>();
    request->setReqMovePassword("mv");
    request->setReqOpWay("1");
    request->setReqMoney("100");
    request->setReqBankId("B3");
    request->setReqBankPassword("bp");
    return request;
}

std::shared_ptr<RequestTrade> price() {
    auto request = withCredentials<TQueryPrice>();
    request->setReqCode("cu1209");
    return request;
}

}  // namespace

// A new account on each call, so a test may change its own without affecting others.
std::shared_ptr<Vesk3Account> tradeAccount() {
    auto account = std::make_shared<Vesk3Account>();
    account->set_host(kHost);
    account->set_port(kPort);
    account->set_user(kAccountUser);
    account->set_password(kAccountPassword);
    return account;
}

// Buy/sell and open/close are parameters so that tests can try their combinations; code, amount
// and price are fixed and match those in cancel().
std::shared_ptr<RequestTrade> makeOrder(TradeBSFlag bs, TradeKPFlag kp) {
    auto request = withCredentials<TUserOrder>();
    request->setReqCode("cu1209");
    request->setReqAmount("3");
    request->setReqPrice("61230");
    request->setReqBS(bs);
    request->setReqKP(kp);
    return request;
}

// Built on the first call and never deleted, so the returned reference stays valid until the
// process ends, even while other static objects are being destroyed. The lambdas convert to the
// base pointer to return the same type as the named factories. The "order" entry closes today's
// position, while "cancel" and "max" use the plain close.
const std::vector<TradeOperation>& allOperations() {
    static const auto* operations = new std::vector<TradeOperation>{
        {"login", loginLike<TUserTradeLogin>},
        {"logout", loginLike<TUserTradeLoginOut>},
        {"password", password},
        {"order", [] { return makeOrder(kTradeBuy, kTradeCloseToday); }},
        {"cancel", cancel},
        {"consign", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindConsign>()); }},
        {"today", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindToday>()); }},
        {"hold", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindHold>()); }},
        {"history", history},
        {"money", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindMoney>()); }},
        {"bill", bill},
        {"max", maxConsign},
        {"code", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindCode>()); }},
        {"transfer", transfer},
        {"accountBanks", [] { return std::shared_ptr<RequestTrade>(std::make_shared<TransferQueryAccountBankContext>()); }},
        {"clearingBanks", [] { return std::shared_ptr<RequestTrade>(std::make_shared<TransferQueryClearingBankContext>()); }},
        {"transferHistory", [] { return std::shared_ptr<RequestTrade>(std::make_shared<TransferQueryHistoryContext>()); }},
        {"deal", [] { return std::shared_ptr<RequestTrade>(withCredentials<TFindDeal>()); }},
        {"price", price},
    };
    return *operations;
}

// Takes the first entry with this name, so names in the table must be unique. An unknown name
// throws, so a typo in a test is reported with the name instead of surfacing later as a null
// request.
std::shared_ptr<RequestTrade> makeOperation(const std::string& name) {
    for (const TradeOperation& operation : allOperations())
        if (operation.name == name) return operation.make();
    throw std::invalid_argument("no operation " + name);
}

}  // namespace nuvela::test
