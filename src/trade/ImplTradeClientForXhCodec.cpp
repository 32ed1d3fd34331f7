/*
 * Builds the request lines of a broker that takes filters and row counts inside its queries. User
 * and password come from user() and password(), except in the statement, and the request gives the
 * rest. Numbers are turned into text with std::to_string, and the fixed values and empty positions
 * in each layout keep the later fields in place. The finished text goes out on kGoPath through
 * encode.
 */
#include "trade/ImplTradeClientForXhCodec.h"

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

#include <string>

namespace nuvela {

using L = TradeParamLayout;

TradeRequestText ImplTradeClientForXhCodec::doLogin(const TUserTradeLogin&) const {
    return encode(kGoPath, "0|2|{}|{}|CQYFV1.0|", {user(), password()});
}

// A fixed 0 follows the password as the last value of the line.
TradeRequestText ImplTradeClientForXhCodec::doOrder(const TUserOrder& r) const {
    return encode(kGoPath, "1|{}|{}|{}|{}|{}||{}|{}|0|",
                  {L::text(r.reqCode()), L::text(r.reqAmount()), L::text(r.reqPrice()), L::flag12(r.reqBS()),
                   L::kpFlag(r.reqKP()), user(), password()});
}

// The entrust number alone names the order; its code, price and flags are not repeated.
TradeRequestText ImplTradeClientForXhCodec::doCancelOrder(const TCancelOrder& r) const {
    return encode(kGoPath, "2|{}|{}|{}|", {user(), password(), L::text(r.reqEntrusetNo())});
}

TradeRequestText ImplTradeClientForXhCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kGoPath, "5|{}|{}|{}|{}|", {L::flag12(r.reqLType()), user(), password(), L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForXhCodec::doLogout(const TUserTradeLoginOut&) const {
    return encode(kGoPath, "6|2|{}|{}|", {user(), password()});
}

// With user U, password P, status 0 and row count 20 the line is 11|U|P|||||20|. A status
// character would stand in the middle of the five bars.
TradeRequestText ImplTradeClientForXhCodec::doQueryOrder(const TFindConsign& r) const {
    // No window sets a status filter: the value 0 leaves the position empty.
    return encode(kGoPath, "11|{}|{}||{}|||{}|",
                  {user(), password(), L::character(r.reqLocalQueryStatus()), std::to_string(r.reqRowCount())});
}

// The query mode is the one value read from the request; the closing 100 is fixed and does not
// follow a row count.
TradeRequestText ImplTradeClientForXhCodec::doQueryTodayTrade(const TFindToday& r) const {
    return encode(kGoPath, "12|{}|{}|{}||||100|", {user(), password(), std::to_string(r.reqQueryMode())});
}

// Code and buy/sell flag narrow the query after a fixed 1, and the row count closes the line.
TradeRequestText ImplTradeClientForXhCodec::doQueryHold(const TFindHold& r) const {
    return encode(kGoPath, "13|{}|{}|1|{}|{}|||{}|",
                  {user(), password(), L::text(r.reqCode()), L::flag12(r.reqBS()), std::to_string(r.reqRowCount())});
}

TradeRequestText ImplTradeClientForXhCodec::doQueryMoney(const TFindMoney&) const {
    return encode(kGoPath, "14|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForXhCodec::doQueryPrice(const TQueryPrice& r) const {
    return encode(kGoPath, "17|{}|{}|{}|", {user(), password(), L::text(r.reqCode())});
}

// Reads the user from the request, so the caller has to set it for this query even though the
// others do without it.
TradeRequestText ImplTradeClientForXhCodec::doQueryBill(const TFindBill& r) const {
    return encode(kGoPath, "20|{}|{}|{}|", {L::text(r.reqUser()), L::text(r.reqBeginDate()), L::text(r.reqEndDate())});
}

// For code X, dates D1 and D2 and row count 50 the line is 120|U|P|0|X|0||D1|D2|50|.
TradeRequestText ImplTradeClientForXhCodec::doQueryHistoryTrade(const TFindHistory& r) const {
    return encode(kGoPath, "120|{}|{}|0|{}|0||{}|{}|{}|",
                  {user(), password(), L::text(r.reqCode()), L::text(r.reqStartDate()), L::text(r.reqEndDate()),
                   std::to_string(r.reqRowCount())});
}

}  // namespace nuvela
