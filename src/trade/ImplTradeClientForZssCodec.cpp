/*
 * Builds the request lines for a family of broker types and offers the scrambling of finished
 * lines. Login and order read the type from tradeState() at each call, so one codec object serves
 * all the types. The building methods return plain text and do not call enCodeString;
 * scramblesLines tells a sender whether that step is needed. Most user fields come from the
 * request, a few from user().
 */
#include "trade/ImplTradeClientForZssCodec.h"

#include "foundation/Utf16.h"
#include "quote/messages/Cl_Encrypt.h"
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

#include <algorithm>

namespace nuvela {

namespace {

using L = TradeParamLayout;

// Close and close today count alike; the test decides whether a zss4 order names the deal it
// closes.
bool isClose(TradeKPFlag kp) { return kp == kTradeClose || kp == kTradeCloseToday; }

}  // namespace

// The match is exact, and plain "zss" gives false.
bool ImplTradeClientForZssCodec::scramblesLines(const std::string& clientType) {
    return clientType == "zss2" || clientType == "zss3" || clientType == "zss4";
}

// Tests UTF-16 units, not UTF-8 bytes: é is two bytes but one unit, 0xE9, and passes. A character
// beyond U+FFFF becomes two surrogates, both above 0xFF, and is refused. Empty text passes the
// test.
std::optional<std::string> ImplTradeClientForZssCodec::enCodeString(const std::string& paramText) {
    const std::u16string units = Utf16::fromUtf8(paramText);
    if (std::any_of(units.begin(), units.end(), [](char16_t unit) { return unit > 0xFF; })) return std::nullopt;
    return Cl_Encrypt::cl_encrypt(paramText);
}

// The zss4 variant adds a tag after the password and has no bar behind it.
TradeRequestText ImplTradeClientForZssCodec::doLogin(const TUserTradeLogin& r) const {
    const bool tagged = tradeState().clientType == "zss4";
    return encode(kGoPath, tagged ? "0|2|{}|{}|ZSSV2.0" : "0|2|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

// A zss4 close returns early because it alone has a ninth value, reqCjNum. With 77 there the line
// ends in ||0.00|0.00|77|0|, while a zss4 open leaves that position empty and ends in
// ||0.00|0.00||0|.
TradeRequestText ImplTradeClientForZssCodec::doOrder(const TUserOrder& r) const {
    const std::string& type = tradeState().clientType;
    const std::string code = L::text(r.reqCode()), amount = L::text(r.reqAmount()), price = L::text(r.reqPrice());
    const std::string bs = L::flag12(r.reqBS()), kp = L::kpFlag(r.reqKP());
    const std::string user = L::text(r.reqUser()), password = L::text(r.reqPassword()), date = L::text(r.reqDate());
    if (type == "zss4" && isClose(r.reqKP()))
        return encode(kGoPath, "1|{}|{}|{}|{}|{}||{}|{}|{}||0.00|0.00|{}|0|",
                      {code, amount, price, bs, kp, user, password, date, L::text(r.reqCjNum())});
    // The layouts chosen here share one value list, so each needs exactly eight {} positions in
    // the same order. After the date, zss4 has four positions before the final 0, the shared text
    // three.
    const char* layout = "1|{}|{}|{}|{}|{}||{}|{}|{}||||0|";
    if (type == "zss4")
        layout = "1|{}|{}|{}|{}|{}||{}|{}|{}||0.00|0.00||0|";
    else if (type == "zss3")
        layout = "1|{}|{}|{}|{}|{}||{}|{}|{}||||";  // the shared text without its final "0|"
    return encode(kGoPath, layout, {code, amount, price, bs, kp, user, password, date});
}

TradeRequestText ImplTradeClientForZssCodec::doCancelOrder(const TCancelOrder& r) const {
    return encode(kGoPath, "2|{}|{}|{}|",
                  {L::text(r.reqUser()), L::text(r.reqPassword()), L::text(r.reqEntrusetNo())});
}

// The old password is taken from password(), not from the request.
TradeRequestText ImplTradeClientForZssCodec::doQueryPassword(const TUserPassword& r) const {
    return encode(kGoPath, "5|{}|{}|{}|{}|", {L::flag12(r.reqLType()), user(), password(), L::text(r.reqNewPassword())});
}

TradeRequestText ImplTradeClientForZssCodec::doLogout(const TUserTradeLoginOut& r) const {
    return encode(kGoPath, "6|0|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassWord())});
}

TradeRequestText ImplTradeClientForZssCodec::doQueryOrder(const TFindConsign& r) const {
    return encode(kGoPath, "11|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

// Needs nothing from the request: the account's user and a fixed 1 make up the line, without a
// password.
TradeRequestText ImplTradeClientForZssCodec::doQueryTodayTrade(const TFindToday&) const {
    return encode(kGoPath, "12|{}|1|", {user()});
}

TradeRequestText ImplTradeClientForZssCodec::doQueryHold(const TFindHold& r) const {
    return encode(kGoPath, "13|{}|{}|", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

// Ends with the password itself; unlike the neighbouring queries it has no final bar.
TradeRequestText ImplTradeClientForZssCodec::doQueryMoney(const TFindMoney& r) const {
    return encode(kGoPath, "14|{}|{}", {L::text(r.reqUser()), L::text(r.reqPassword())});
}

TradeRequestText ImplTradeClientForZssCodec::doQueryCode(const TFindCode&) const {
    return encode(kGoPath, "16|{}|{}|", {user(), password()});
}

TradeRequestText ImplTradeClientForZssCodec::doQueryBill(const TFindBill& r) const {
    return encode(kGoPath, "20|{}|{}|{}|", {L::text(r.reqUser()), L::text(r.reqBeginDate()), L::text(r.reqEndDate())});
}

}  // namespace nuvela
