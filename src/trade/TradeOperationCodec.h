#pragma once
// A broker codec turns one trade request into the text of one request to that broker's
// gateway: a path and a Param text holding the operation number and its fields separated
// by "|". codeContext picks the operation by the request's class; each broker codec
// overrides the operations it has a layout for. The four bank-transfer layouts are the
// same for every broker and live here.
//
// The transport sets the account (host, port, user, password) and the trade state
// snapshot of the exchange before asking for the text. A codec serves one exchange on
// one thread.
#include "trade/TableFormater.h"
#include "trade/TradeRequestText.h"
#include "trade/TradeStateSnapshot.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace nuvela {

class RequestTrade;
class TCancelOrder;
class TFindBill;
class TFindCode;
class TFindConsign;
class TFindHistory;
class TFindHold;
class TFindMaxConsign;
class TFindMoney;
class TFindToday;
class TQueryPrice;
class TUserOrder;
class TUserPassword;
class TUserTradeLogin;
class TUserTradeLoginOut;
class TransferExecuteContext;
class TransferQueryAccountBankContext;
class TransferQueryClearingBankContext;
class TransferQueryHistoryContext;
class Vesk3Account;

class TradeOperationCodec {
public:
    static constexpr const char* kGoPath = "/Go";
    static constexpr const char* kServletPath = "/mey/GoServlet";

    virtual ~TradeOperationCodec() = default;

    void setAccount(std::shared_ptr<const Vesk3Account> account) { mAccount = std::move(account); }
    const std::shared_ptr<const Vesk3Account>& account() const { return mAccount; }
    void setTradeState(TradeStateSnapshot state) { mTradeState = std::move(state); }
    const TradeStateSnapshot& tradeState() const { return mTradeState; }

    // The request text, NoLayout for a request this broker does not encode (the deal and
    // price queries among them), RefusedField when a field would break the text apart.
    TradeRequestText codeContext(const RequestTrade& request) const;

    // The column maps of this broker's reply tables.
    virtual void initTableFormater(TableFormater& formater) const;

    virtual TradeRequestText doLogin(const TUserTradeLogin& request) const;
    virtual TradeRequestText doOrder(const TUserOrder& request) const;
    virtual TradeRequestText doCancelOrder(const TCancelOrder& request) const;
    virtual TradeRequestText doQueryOrder(const TFindConsign& request) const;
    virtual TradeRequestText doQueryHold(const TFindHold& request) const;
    virtual TradeRequestText doQueryTodayTrade(const TFindToday& request) const;
    virtual TradeRequestText doQueryHistoryTrade(const TFindHistory& request) const;
    virtual TradeRequestText doQueryMoney(const TFindMoney& request) const;
    virtual TradeRequestText doLogout(const TUserTradeLoginOut& request) const;
    virtual TradeRequestText doQueryBill(const TFindBill& request) const;
    virtual TradeRequestText doQueryPassword(const TUserPassword& request) const;
    virtual TradeRequestText doQueryMaxConsign(const TFindMaxConsign& request) const;
    virtual TradeRequestText doQueryCode(const TFindCode& request) const;
    virtual TradeRequestText doTransferExecute(const TransferExecuteContext& request) const;
    virtual TradeRequestText doTransferQueryAccount(const TransferQueryAccountBankContext& request) const;
    virtual TradeRequestText doTransferQueryClearing(const TransferQueryClearingBankContext& request) const;
    virtual TradeRequestText doTransferQueryHistory(const TransferQueryHistoryContext& request) const;
    // The price of one code. No request is routed here by codeContext.
    virtual TradeRequestText doQueryPrice(const TQueryPrice& request) const;

protected:
    // The layout rendered with the fields, under the path, at the account's address.
    TradeRequestText encode(std::string_view path, std::string_view layout,
                            std::initializer_list<std::string_view> fields) const;
    // The account's user and password (empty without an account).
    std::string user() const;
    std::string password() const;

private:
    std::shared_ptr<const Vesk3Account> mAccount;
    TradeStateSnapshot mTradeState;
};

}  // namespace nuvela
