/*
 * Builds the request lines of a broker whose order text depends on the open/close flag, and sets
 * up how its reply tables show coded cells. An order first goes through orderFields, which gives
 * the four dependent positions, and doOrder then sets them between the plain fields. The other
 * requests fill a fixed layout. Apart from the password change, they take the user from the
 * request.
 */
#include "trade/ImplTradeClientForJwCodec.h"

#include "trade/DefaultTableCellFormater.h"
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

namespace {

using L = TradeParamLayout;

// The order fields that follow from the open/close flag: an open sends its kind alone; a
// close (or close today) sends the close kind with a fixed 1, which position it closes
// and the price again.
struct JwOrderFields {
    std::string kind, fixed, closes, price;
};

// An unknown flag gives four empty strings, so the number of positions in the order line stays the
// same. The price is repeated for the two closes alone: a close at 100 gives 2, 1, 2 and 100, a
// close today 2, 1, 1 and 100.
JwOrderFields orderFields(const TUserOrder& r) {
    switch (r.reqKP()) {
        case kTradeOpen:
            return {"1", "", "", ""};
        case kTradeClose:
            return {"2", "1", "2", L::text(r.reqPrice())};
        case kTradeCloseToday:
            return {"2", "1", "1", L::text(r.reqPrice())};
        default:
            return {};
    }
}

// The map is filled before it is returned as a pointer to const, so callers cannot add codes
// later.
std::shared_ptr<const TableCellFormater> mapFormater(
    std::initializer_list<std::pair<const char*, const char*>> pairs) {
    auto formater = std::make_shared<DefaultTableCellFormater>();
    for (const auto& [code, text] : pairs) formater->registerCellMapFrom(code, text);
    return formater;
}

}  // namespace

// The shared formatters go into a local table first and just the one for 状态 is taken over, so the
// caller's table gets no other shared column from here. The codes are those of the reply cells: 转今
// is 4 there, while orderFields sends a close today as kind 2.
void ImplTradeClientForJwCodec::initTableFormater(TableFormater& formater) const {
    TableFormater shared;
    RequestTrade::initTableFormater(shared);
    formater.registerCellFormater(mapFormater({{"1", "订货"}, {"2", "转让"}, {"4", "转今"}}), "委托类型");
    formater.registerCellFormater(mapFormater({{"1", "买入"}, {"2", "卖出"}}), "买卖标志");
    formater.registerCellFormater(shared.getCellFormaterByTitle("状态"), "状态");
}

TradeRequestText ImplTradeClientForJwCodec::doLogin(const TUserTradeLogin& r) const {
    return encode(kGoPath, "0|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

// The user appears twice, the second time with 00 joined on. Code X, amount 3, price 100, buy/sell
// flag B and user 8001 give, for an open, 1|99X|3|100|B|1||8001|||0|800100| and, for a close,
// 1|99X|3|100|B|2|1|8001|2|100|0|800100|.
TradeRequestText ImplTradeClientForJwCodec::doOrder(const TUserOrder& r) const {
    const JwOrderFields f = orderFields(r);
    const std::string user = L::text(r.reqUser());
    return encode(kGoPath, "1|99{}|{}|{}|{}|{}|{}|{}|{}|{}|0|{}00|",
                  {L::text(r.reqCode()), L::text(r.reqAmount()), L::text(r.reqPrice()), L::flag12(r.reqBS()), f.kind,
                   f.fixed, user, f.closes, f.price, user});
}

TradeRequestText ImplTradeClientForJwCodec::doCancelOrder(const TCancelOrder& r) const {
    return encode(kGoPath, "2|{}|{}|", {L::text(r.reqUser()), L::text(r.reqEntrusetNo())});
}

// User and old password come from the codec's user() and password(), unlike the user in the other
// layouts of this codec.
TradeRequestText ImplTradeClientForJwCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kGoPath, "5|{}|{}|{}|{}|", {L::flag12(r.reqLType()), user(), password(), L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForJwCodec::doLogout(const TUserTradeLoginOut& r) const {
    return encode(kGoPath, "6|{}|", {L::text(r.reqUser())});
}

// The text after the user is fixed, so the request's row count and status filter do not reach the
// broker.
TradeRequestText ImplTradeClientForJwCodec::doQueryOrder(const TFindConsign& r) const {
    return encode(kGoPath, "11|{}||||100|1|OR_N|0|0|", {L::text(r.reqUser())});
}

TradeRequestText ImplTradeClientForJwCodec::doQueryTodayTrade(const TFindToday& r) const {
    return encode(kGoPath, "12|{}||", {L::text(r.reqUser())});
}

// The text equals that of doQueryTodayTrade; a change to one layout has to be made in the other
// too.
TradeRequestText ImplTradeClientForJwCodec::doQueryHistoryTrade(const TFindHistory& r) const {
    // This back end has no history query: today's trades stand in, without the dates.
    return encode(kGoPath, "12|{}||", {L::text(r.reqUser())});
}

TradeRequestText ImplTradeClientForJwCodec::doQueryHold(const TFindHold& r) const {
    return encode(kGoPath, "13|{}||100|1|OR_N|0|", {L::text(r.reqUser())});
}

TradeRequestText ImplTradeClientForJwCodec::doQueryMoney(const TFindMoney& r) const {
    return encode(kGoPath, "14|{}|", {L::text(r.reqUser())});
}

TradeRequestText ImplTradeClientForJwCodec::doQueryBill(const TFindBill& r) const {
    return encode(kGoPath, "20|{}|{}|{}|", {L::text(r.reqUser()), L::text(r.reqBeginDate()), L::text(r.reqEndDate())});
}

}  // namespace nuvela
