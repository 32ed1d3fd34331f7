/*
 * Builds the request lines of one broker from the fields of the request objects. Each method picks
 * a layout whose leading number tells the kind of request, and the inherited encode fills its {}
 * positions from the list, on the path kGoPath. Nothing is carried from one call to the next. The
 * values are all strings, so a swapped pair still compiles and lands in the wrong position.
 */
#include "trade/ImplTradeClientForDdCodec.h"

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

TradeRequestText ImplTradeClientForDdCodec::doLogin(const TUserTradeLogin& r) const {
    return encode(kGoPath, "0|2|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

// The double bar keeps an empty position between the open/close flag and the user. With code X,
// amount 3, price 100, flags B and K, user U and password P the line is 1|X|3|100|B|K||U|P.
TradeRequestText ImplTradeClientForDdCodec::doOrder(const TUserOrder& r) const {
    return encode(kGoPath, "1|{}|{}|{}|{}|{}||{}|{}",
                  {L::text(r.reqCode()), L::text(r.reqAmount()), L::text(r.reqPrice()), L::flag12(r.reqBS()),
                   L::kpFlag(r.reqKP()), L::text(r.reqUser()), L::text(r.reqPassword())});
}

// The row of bars keeps the unused positions empty so that the entrust number stays in its own
// place; dropping one bar would shift it. Neither user nor password goes out.
TradeRequestText ImplTradeClientForDdCodec::doCancelOrder(const TCancelOrder& r) const {
    return encode(kGoPath, "2||||||||{}|", {L::text(r.reqEntrusetNo())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kGoPath, "5|{}|{}|{}|{}|",
                  {L::flag12(r.reqLType()), L::text(r.reqUser()), L::text(r.reqPassword()),
                   L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForDdCodec::doLogout(const TUserTradeLoginOut& r) const {
    return encode(kGoPath, "6|2|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryOrder(const TFindConsign& r) const {
    return encode(kGoPath, "11|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

// The fixed 0 stands where the hold and money queries have the password, so the request's password
// is not sent.
TradeRequestText ImplTradeClientForDdCodec::doQueryTodayTrade(const TFindToday& r) const {
    return encode(kGoPath, "12|{}|0|", {L::text(r.reqUser())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryHold(const TFindHold& r) const {
    return encode(kGoPath, "13|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryMoney(const TFindMoney& r) const {
    return encode(kGoPath, "14|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryCode(const TFindCode& r) const {
    return encode(kGoPath, "16|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForDdCodec::doQueryBill(const TFindBill& r) const {
    return encode(kGoPath, "20|{}|{}|{}|", {L::text(r.reqUser()), L::text(r.reqBeginDate()), L::text(r.reqEndDate())});
}

// The dates follow the password directly, and the closing double bar leaves one more position,
// empty, after the end date.
TradeRequestText ImplTradeClientForDdCodec::doQueryHistoryTrade(const TFindHistory& r) const {
    return encode(kGoPath, "120|{}|{}|{}|{}||",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqStartDate()),
                   L::text(r.reqEndDate())});
}

// The open/close flag comes before the buy/sell flag here, the reverse of doOrder, so the two
// lists cannot be copied from each other.
TradeRequestText ImplTradeClientForDdCodec::doQueryMaxConsign(const TFindMaxConsign& r) const {
    return encode(kGoPath, "200|{}|{}|{}|{}|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqCode()), L::kpFlag(r.reqKP()),
                   L::flag12(r.reqBS()), L::text(r.reqPrice())});
}

}  // namespace nuvela
