/*
 * Builds the request lines of a broker whose user and password come from the codec's own user()
 * and password(), not from the request. Methods whose request adds nothing else leave the
 * parameter unnamed. The others add the request's fields as text or flags, and encode fills the
 * layout from left to right on the path kGoPath. A field set in the request's user or password
 * therefore has no effect on the line.
 */
#include "trade/ImplTradeClientForJsdCodec.h"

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

namespace nuvela {

using L = TradeParamLayout;

TradeRequestText ImplTradeClientForJsdCodec::doLogin(const TUserTradeLogin&) const {
    return encode(kGoPath, "0|0|{}|{}|", {user(), password()});
}

// The account's user and password follow an empty position after the two flags. Code X, amount 3,
// price 100, flags B and K, user U and password P give 1|X|3|100|B|K||U|P|, with a final bar.
TradeRequestText ImplTradeClientForJsdCodec::doOrder(const TUserOrder& r) const {
    return encode(kGoPath, "1|{}|{}|{}|{}|{}||{}|{}|",
                  {L::text(r.reqCode()), L::text(r.reqAmount()), L::text(r.reqPrice()), L::flag12(r.reqBS()),
                   L::kpFlag(r.reqKP()), user(), password()});
}

// Repeats the order's code, amount, price and flags beside the entrust number. The empty position
// lies between the two flags, so the end of the list reads buy/sell flag, nothing, open/close
// flag, entrust number, cancel amount and the two numbers that close the line.
TradeRequestText ImplTradeClientForJsdCodec::doCancelOrder(const TCancelOrder& r) const {
    const std::string bs = L::flag12(r.reqBS());
    const std::string kp = L::kpFlag(r.reqKP());
    return encode(kGoPath, "2|{}|{}|{}|{}|{}|{}|{}||{}|{}|{}|{}|{}|",
                  {user(), password(), L::text(r.reqFutureId()), L::text(r.reqCode()), L::text(r.reqAmount()),
                   L::text(r.reqPrice()), bs, kp, L::text(r.reqEntrusetNo()), L::text(r.reqCancelAmount()),
                   L::text(r.reqSysNo()), L::text(r.reqSeatNo())});
}

// The old password is the account's own password(); just the login type and the new password are
// read from the request.
TradeRequestText ImplTradeClientForJsdCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kGoPath, "5|{}|{}|{}|{}|", {L::flag12(r.reqLType()), user(), password(), L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForJsdCodec::doLogout(const TUserTradeLoginOut&) const {
    return encode(kGoPath, "6|0|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryOrder(const TFindConsign&) const {
    return encode(kGoPath, "11|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryTodayTrade(const TFindToday&) const {
    return encode(kGoPath, "12|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryHold(const TFindHold&) const {
    return encode(kGoPath, "13|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryMoney(const TFindMoney&) const {
    return encode(kGoPath, "14|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryCode(const TFindCode&) const {
    return encode(kGoPath, "16|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForJsdCodec::doQueryPrice(const TQueryPrice& r) const {
    return encode(kGoPath, "17|{}|{}|{}|", {user(), password(), L::text(r.reqCode())});
}

// The one layout in this codec without the password: the begin date follows the user directly.
TradeRequestText ImplTradeClientForJsdCodec::doQueryBill(const TFindBill& r) const {
    return encode(kGoPath, "20|{}|{}|{}|", {user(), L::text(r.reqBeginDate()), L::text(r.reqEndDate())});
}

// Two empty positions stand between the password and the start date. Without them the dates would
// be read two places too early.
TradeRequestText ImplTradeClientForJsdCodec::doQueryHistoryTrade(const TFindHistory& r) const {
    return encode(kGoPath, "120|{}|{}|||{}|{}|",
                  {user(), password(), L::text(r.reqStartDate()), L::text(r.reqEndDate())});
}

// Sends the open/close flag before the buy/sell flag, while doOrder sends them the other way
// round.
TradeRequestText ImplTradeClientForJsdCodec::doQueryMaxConsign(const TFindMaxConsign& r) const {
    return encode(kGoPath, "200|{}|{}|{}|{}|{}|{}|",
                  {user(), password(), L::text(r.reqCode()), L::kpFlag(r.reqKP()), L::flag12(r.reqBS()),
                   L::text(r.reqPrice())});
}

}  // namespace nuvela
