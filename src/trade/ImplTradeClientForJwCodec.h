#pragma once
// Broker type "jw": the order line is computed from the open/close flag, product codes
// carry a "99" prefix, queries carry the user alone with fixed paging fields, and the
// history query goes out as today's trades. The flag values have names of their own on
// this back end (订货, 转让, 转今). No layouts for tradable codes and maximum quantity.
#include "trade/TradeOperationCodec.h"

namespace nuvela {

class ImplTradeClientForJwCodec : public TradeOperationCodec {
public:
    void initTableFormater(TableFormater& formater) const override;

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
};

}  // namespace nuvela
