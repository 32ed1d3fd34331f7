#pragma once
// Broker types "zss", "zss2", "zss3" and "zss4". The login and order layouts come in
// variants picked by the broker type of the exchange's trade state snapshot; the other
// layouts are shared. No layouts for maximum quantity and history.
//
// Over TCP the types "zss2", "zss3" and "zss4" send each Param line scrambled
// (enCodeString): a random six-digit start key, then three digits per character. The
// scrambler keeps only the low byte of each character, so a line holding a character above
// U+00FF could not be read back and is refused.
#include "trade/TradeOperationCodec.h"

#include <optional>
#include <string>

namespace nuvela {

class ImplTradeClientForZssCodec : public TradeOperationCodec {
public:
    // True for the broker types whose TCP lines are scrambled.
    static bool scramblesLines(const std::string& clientType);
    // The scrambled line, or none when the text holds a character above U+00FF.
    static std::optional<std::string> enCodeString(const std::string& paramText);

    TradeRequestText doLogin(const TUserTradeLogin& request) const override;
    TradeRequestText doOrder(const TUserOrder& request) const override;
    TradeRequestText doCancelOrder(const TCancelOrder& request) const override;
    TradeRequestText doQueryOrder(const TFindConsign& request) const override;
    TradeRequestText doQueryHold(const TFindHold& request) const override;
    TradeRequestText doQueryTodayTrade(const TFindToday& request) const override;
    TradeRequestText doQueryMoney(const TFindMoney& request) const override;
    TradeRequestText doLogout(const TUserTradeLoginOut& request) const override;
    TradeRequestText doQueryBill(const TFindBill& request) const override;
    TradeRequestText doQueryPassword(const TUserPassword& request) const override;
    TradeRequestText doQueryCode(const TFindCode& request) const override;
};

}  // namespace nuvela
