#pragma once
// Broker type "dd": user and password from the request's own fields; the order text has
// no final "|", the cancel carries only the entrust number, today's trades a fixed 0.
#include "trade/TradeOperationCodec.h"

namespace nuvela {

class ImplTradeClientForDdCodec : public TradeOperationCodec {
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
    TradeRequestText doQueryMaxConsign(const TFindMaxConsign& request) const override;
    TradeRequestText doQueryCode(const TFindCode& request) const override;
};

}  // namespace nuvela
