/*
 * Builds the request lines of a broker that is reached on kServletPath. Every layout carries a
 * user and a password, and both come from the request object, so the caller has to fill them in
 * before each call. The methods are independent of each other: each turns its request into strings
 * and lets encode place them in the order of the list. A missing or extra value would shift the
 * rest of the line.
 */
#include "trade/ImplTradeClientForSqCodec.h"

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

// The login and logout requests spell the getter reqPassWord, the other requests reqPassword.
TradeRequestText ImplTradeClientForSqCodec::doLogin(const TUserTradeLogin& r) const {
    return encode(kServletPath, "0|0|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

// With code X, amount 3, price 100, flags B and K, user U and password P the line is
// 1|X|3|100|B|K||U|P|. The empty position before the user belongs to the layout and has to stay.
TradeRequestText ImplTradeClientForSqCodec::doOrder(const TUserOrder& r) const {
    return encode(kServletPath, "1|{}|{}|{}|{}|{}||{}|{}|",
                  {L::text(r.reqCode()), L::text(r.reqAmount()), L::text(r.reqPrice()), L::flag12(r.reqBS()),
                   L::kpFlag(r.reqKP()), L::text(r.reqUser()), L::text(r.reqPassword())});
}

// The flags come before amount and price here, the reverse of doOrder, and the empty position lies
// between amount and price. After the price follow the entrust number, the cancel amount and two
// more numbers; the last one ends the line without a bar.
TradeRequestText ImplTradeClientForSqCodec::doCancelOrder(const TCancelOrder& r) const {
    return encode(kServletPath, "2|{}|{}|{}|{}|{}|{}|{}||{}|{}|{}|{}|{}",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqFutureId()), L::text(r.reqCode()),
                   L::flag12(r.reqBS()), L::kpFlag(r.reqKP()), L::text(r.reqAmount()), L::text(r.reqPrice()),
                   L::text(r.reqEntrusetNo()), L::text(r.reqCancelAmount()), L::text(r.reqSysNo()),
                   L::text(r.reqSeatNo())});
}

// Old and new password both come from the request, so the caller must supply the old one even
// after a login.
TradeRequestText ImplTradeClientForSqCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kServletPath, "5|{}|{}|{}|{}|",
                  {L::flag12(r.reqLType()), L::text(r.reqUser()), L::text(r.reqPassword()),
                   L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForSqCodec::doLogout(const TUserTradeLoginOut& r) const {
    return encode(kServletPath, "6|0|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

TradeRequestText ImplTradeClientForSqCodec::doQueryOrder(const TFindConsign& r) const {
    return encode(kServletPath, "11|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForSqCodec::doQueryTodayTrade(const TFindToday& r) const {
    return encode(kServletPath, "12|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForSqCodec::doQueryHold(const TFindHold& r) const {
    return encode(kServletPath, "13|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForSqCodec::doQueryMoney(const TFindMoney& r) const {
    return encode(kServletPath, "14|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForSqCodec::doQueryCode(const TFindCode& r) const {
    return encode(kServletPath, "16|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

// Sends the password between the user and the dates, so this statement layout has four values
// where the other codecs here send three.
TradeRequestText ImplTradeClientForSqCodec::doQueryBill(const TFindBill& r) const {
    return encode(kServletPath, "20|{}|{}|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqBeginDate()),
                   L::text(r.reqEndDate())});
}

// The dates follow the password with no empty or fixed position between them; the start date comes
// first.
TradeRequestText ImplTradeClientForSqCodec::doQueryHistoryTrade(const TFindHistory& r) const {
    return encode(kServletPath, "120|{}|{}|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqStartDate()),
                   L::text(r.reqEndDate())});
}

// Code, open/close flag, buy/sell flag and price follow the login data. There is no amount, as the
// request asks for the largest one.
TradeRequestText ImplTradeClientForSqCodec::doQueryMaxConsign(const TFindMaxConsign& r) const {
    return encode(kServletPath, "200|{}|{}|{}|{}|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqCode()), L::kpFlag(r.reqKP()),
                   L::flag12(r.reqBS()), L::text(r.reqPrice())});
}

}  // namespace nuvela
