#pragma once
// Broker types "xh" and "xhzc": user and password from the account (the statement takes the
// request's user); a version tag at login, row counts and filters in the queries. No
// layouts for tradable codes and maximum quantity. Also holds a price layout.
#include "trade/TradeOperationCodec.h"

namespace nuvela {

class ImplTradeClientForXhCodec : public TradeOperationCodec {
public:
    TradeRequestText doLogin(const TUserTradeLogin& request) const override;
    TradeRequestText doOrder(const TUserOrder& request) const override;
    TradeRequestText doCancelOrder(const TCancelOrder& request) const override;
    TradeRequestText doQueryOrder(const TFindConsign& request) const override;
    TradeRequestText doQueryHold(const TFindHold& request) const override;
    TradeRequestText doQueryTodayTrade(const TFindToday& request) const override;
    TradeRequestText doQueryHistoryTrade(const TFindHistory& request) const override;
    TradeRequestText doQueryMoney(const TFindMoney& request) const override;
    TradeRequestText doLogout(const TUserTradeLoginOut& request) const override;
    TradeRequestText doQueryBill(const TFindBill& request) const override;
    TradeRequestText doQueryPassword(const TUserPassword& request) const override;
    TradeRequestText doQueryPrice(const TQueryPrice& request) const override;
};

}  // namespace nuvela
