// An account's day at the broker desk of every broker type, over both transports' framing:
// every request is encoded by the client's own codec and every answer read by the client's
// own request class, so the desk's replies are checked by the parsers that will read them.
#include "DeskSession.h"
#include "trade/TCancelOrder.h"
#include "trade/TFindBill.h"
#include "trade/TFindCode.h"
#include "trade/TFindConsign.h"
#include "trade/TFindHistory.h"
#include "trade/TFindHold.h"
#include "trade/TFindMaxConsign.h"
#include "trade/TFindMoney.h"
#include "trade/TFindToday.h"
#include "trade/TTradeReturn.h"
#include "trade/TUserOrder.h"
#include "trade/TUserPassword.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TUserTradeLoginOut.h"
#include "trade/TransferExecuteContext.h"
#include "trade/TransferQueryAccountBankContext.h"
#include "trade/TransferQueryClearingBankContext.h"
#include "trade/TransferQueryHistoryContext.h"
#include "trade/TradeBrokerType.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvela {
namespace {

using test::kDeskUser;

// Where the position tab reads code, side and quantity, per broker type.
struct HoldCells {
    // Cell indexes counted from 0 in one position row. They are read with at(), so an index past
    // the end of a short row throws instead of reading beyond it.
    std::size_t code, side, lots;
};
// The comparison is on the exact name, so "zss3" or "zss4" does not take the zss branch but the
// last one, {2, 3, 4}, with all the other types. A broker type whose position row is laid out
// differently needs its own branch here, or the position checks read the wrong cells.
HoldCells holdCells(const std::string& type) {
    if (type == "hs") return {0, 1, 2};
    if (type == "zss") return {0, 1, 4};
    return {2, 3, 4};
}

// Funds row cells.
constexpr std::size_t kBalance = 1, kCloseProfit = 2, kMargin = 5, kFrozen = 6, kAvailable = 7;

// googletest builds a new fixture for each test and parameter pair, so every run starts with its
// own desk, funds and order numbers. The helpers send through the session and read the answer from
// the same request object; the password member ties them together, since each later request has to
// carry the one last accepted.
class DeskLifecycle : public ::testing::TestWithParam<std::tuple<std::string, BrokerTransport>> {
protected:
    // Declared ahead of the session because members are initialised in declaration order and the
    // session is constructed from this string.
    const std::string type = std::get<0>(GetParam());
    test::DeskSession session{type, std::get<1>(GetParam())};
    std::string password = test::kDeskPassword;

    // The password is copied in when the request is made. A request built before a password change
    // keeps the old one, so build a new one afterwards.
    template <class Request>
    std::shared_ptr<Request> withAccount() {
        auto request = std::make_shared<Request>();
        request->setReqUser(kDeskUser);
        request->setReqPassword(password);
        return request;
    }

    // The session is given the typed password before the send and the valid one after it. A
    // refused attempt therefore leaves both the fixture and the session on the last accepted
    // password, and the requests that follow still work. The result is the broker's verdict; a
    // failed send is reported separately.
    bool login(const std::string& typed) {
        session.setUser(kDeskUser, typed);
        TUserTradeLogin request;
        request.setReqUser(kDeskUser);
        request.setReqPassWord(typed);
        EXPECT_TRUE(session.send(request));
        if (request.respIsSuccess()) password = typed;
        session.setUser(kDeskUser, password);
        return request.respIsSuccess();
    }

    // Returns the broker's wording, not a verdict, so callers search it for the success or the
    // refusal phrase. A missing text becomes an empty string, in which no phrase is found.
    std::string order(const char* code, const char* lots, const char* price, TradeBSFlag bs, TradeKPFlag kp) {
        auto request = withAccount<TUserOrder>();
        request->setReqCode(code);
        request->setReqAmount(lots);
        request->setReqPrice(price);
        request->setReqBS(bs);
        request->setReqKP(kp);
        EXPECT_TRUE(session.send(*request));
        return request->respContext().value_or("");
    }

    // Only for queries that every broker type can send, since a failed send counts as a test
    // failure here. Queries that some types lack are built with withAccount and sent inside an if.
    template <class Query>
    std::shared_ptr<Query> query() {
        auto request = withAccount<Query>();
        EXPECT_TRUE(session.send(*request));
        return request;
    }

    // The amounts are in the second row of the money reply. With fewer than two rows an empty row
    // comes back, so callers check the size before using [] or read with at(), which throws.
    TradeReplyRow fundsRow() {
        const auto money = query<TFindMoney>();
        EXPECT_TRUE(money->respIsSuccess());
        if (!money->respData() || money->respData()->size() < 2) return {};
        return (*money->respData())[1];
    }

    // The state letters of the trade-return records, in order, each checked for its account.
    std::string recordStates() {
        // The session keeps its records from the start, so this string is a running log: a for
        // accepted, c for filled, q for cancelled. A later check has to include the letters of the
        // earlier steps.
        std::string states;
        for (const auto& record : session.records()) {
            EXPECT_GE(record.size(), 5u);
            EXPECT_EQ(record[2], kDeskUser);
            states += record[0];
        }
        return states;
    }
};

TEST_P(DeskLifecycle, AFilledOrderBecomesAPositionThatHoldsMargin) {
    // The refused login comes first, so the next query also shows that a failed attempt does not
    // open the account.
    EXPECT_FALSE(login("wrong"));
    EXPECT_FALSE(query<TFindHold>()->respIsSuccess()) << "queries need a login";
    ASSERT_TRUE(login(test::kDeskPassword));

    // Last 61200: a buy limited at 61230 fills at once, at the last price.
    const std::string reply = order("cu1209", "2", "61230", kTradeBuy, kTradeOpen);
    EXPECT_NE(reply.find("委托成功"), std::string::npos) << reply;
    EXPECT_EQ(recordStates(), "ac");

    // The last record is the fill. Passing it through the client's own class checks that the raw
    // letters come out as the words the user sees.
    TTradeReturn worded;
    worded.receiveRecord(session.records().back());
    EXPECT_EQ((*worded.respArray())[0], "已成");
    EXPECT_EQ((*worded.respArray())[4], "开仓");
    EXPECT_EQ((*worded.respArray())[5], "买入");

    const auto hold = query<TFindHold>();
    ASSERT_TRUE(hold->respIsSuccess());
    ASSERT_EQ(hold->respData()->size(), 1u);
    const TradeReplyRow& position = hold->respData()->front();
    const HoldCells cells = holdCells(type);
    EXPECT_EQ(position.at(cells.code), "cu1209");
    EXPECT_EQ(position.at(cells.side), "买入");
    EXPECT_EQ(position.at(cells.lots), "2");

    // 61200 x 10 a lot x 2 lots x 10 %.
    const TradeReplyRow funds = fundsRow();
    // Stops the test before the [] reads below, which do no range check of their own; kAvailable
    // is the highest index used.
    ASSERT_GT(funds.size(), kAvailable);
    EXPECT_EQ(funds[kMargin], "122400.00");
    // The account starts with 1,000,000, and 1,000,000 - 122,400 = 877,600. The opening trade
    // takes margin but costs no fee, which would show up here.
    EXPECT_EQ(funds[kAvailable], "877600.00");

    const auto today = query<TFindToday>();
    ASSERT_TRUE(today->respIsSuccess());
    ASSERT_EQ(today->respData()->size(), 1u);
    EXPECT_EQ(today->respData()->front().at(3), "cu1209");
    // The price of the trade is the last price, 61200, and not the order's limit of 61230.
    EXPECT_EQ(today->respData()->front().at(6), "61200");

    // 1000 lots at about 61,200 margin each need some 61 million, far above the 877,600 left, so
    // this order is refused for its funds and not for its form.
    EXPECT_NE(order("cu1209", "1000", "61230", kTradeBuy, kTradeOpen).find("可用资金不足"), std::string::npos);
    EXPECT_NE(order("zz1", "1", "10", kTradeBuy, kTradeOpen).find("失败"), std::string::npos);
    EXPECT_EQ(recordStates(), "ac") << "a refused order changes no state";
}

TEST_P(DeskLifecycle, RestingOrdersFillWhenThePriceReachesThemOrAreCancelled) {
    ASSERT_TRUE(login(test::kDeskPassword));
    // With the last price at 61200 neither order can fill: the sell waits for 62000 above it and
    // the buy for 61000 below it.
    order("cu1209", "1", "62000", kTradeSell, kTradeOpen);
    order("cu1209", "1", "61000", kTradeBuy, kTradeOpen);
    EXPECT_EQ(recordStates(), "aa");
    // 62000 x 10 x 10 % = 62,000 for the sell and 61,000 for the buy, 123,000 together. The two
    // sides are added, not set off against each other.
    EXPECT_EQ(fundsRow().at(kFrozen), "123000.00") << "both open orders hold margin at their limits";

    auto consign = query<TFindConsign>();
    ASSERT_TRUE(consign->respIsSuccess());
    ASSERT_EQ(consign->respData()->size(), 2u);
    const TradeReplyRow sell = consign->respData()->back();  // last row first
    EXPECT_EQ(sell.at(0), "已报入");
    EXPECT_EQ(sell.at(4), "开仓");
    EXPECT_EQ(sell.at(5), "卖出");

    // Filled the way the open-orders tab fills it from the row.
    auto cancel = withAccount<TCancelOrder>();
    // Every identifier in the row is copied, because the dialects differ in what a cancel carries:
    // dd sends little more than the order number, while sq also names the system and seat numbers.
    cancel->setReqEntrusetNo(std::string(sell.at(1)));
    cancel->setReqCode(std::string(sell.at(3)));
    cancel->setReqPrice(std::string(sell.at(6)));
    cancel->setReqAmount(std::string(sell.at(7)));
    // The list shows the side as a word, which has to be turned back into the client's flag before
    // it can be encoded.
    cancel->setReqBS(sell.at(5) == "买入" ? kTradeBuy : kTradeSell);
    cancel->setReqKP(kTradeOpen);
    cancel->setReqFutureId(std::string(sell.at(11)));
    cancel->setReqSysNo(std::string(sell.at(14)));
    cancel->setReqSeatNo(std::string(sell.at(15)));
    ASSERT_TRUE(session.send(*cancel));
    EXPECT_NE(cancel->respContext().value_or("").find("撤单成功"), std::string::npos);
    // The same request goes out again. Its send still succeeds, because a refusal is an ordinary
    // answer; only the text tells the two results apart.
    ASSERT_TRUE(session.send(*cancel));
    EXPECT_NE(cancel->respContext().value_or("").find("撤单失败"), std::string::npos) << "only once";

    // 60900 is below the resting buy's 61000, so that order becomes fillable. No sweep is called,
    // so the fill must have happened by the time the next query is answered.
    session.market().setPrice("cu1209", 60900 * kDeskScale);
    consign = query<TFindConsign>();
    ASSERT_EQ(consign->respData()->size(), 2u);
    EXPECT_EQ(consign->respData()->back().at(0), "用户撤销");
    EXPECT_EQ(consign->respData()->front().at(0), "全部成交");
    EXPECT_EQ(consign->respData()->front().at(8), "1");
    // Two acceptances, one cancel and one fill. The refused second cancel leaves no q behind.
    EXPECT_EQ(recordStates(), "aaqc");
    // The cancelled sell gives its 62,000 back, and the filled buy no longer counts as frozen once
    // it is a position.
    EXPECT_EQ(fundsRow().at(kFrozen), "0.00");
}

// A desk set to pad its order list's numbers writes them padded there only (the order's
// answer names the number plain) and takes the padded number back in a cancel.
TEST_P(DeskLifecycle, APaddedOrderListNamesItsOrdersPaddedAndACancelTakesThatNumber) {
    ASSERT_TRUE(login(test::kDeskPassword));
    // Has to be set before the list is asked for. With a width of 10, order 1 is listed as
    // 0000000001.
    session.desk().padListedNumbers(10);
    // This also shows that the answer is not padded: a padded number would put a zero right after
    // the colon, and the searched text would not be found.
    EXPECT_NE(order("cu1209", "1", "62000", kTradeSell, kTradeOpen).find("委托号:1"), std::string::npos);
    const auto consign = query<TFindConsign>();
    ASSERT_TRUE(consign->respIsSuccess());
    ASSERT_EQ(consign->respData()->size(), 1u);
    const TradeReplyRow row = consign->respData()->front();
    EXPECT_EQ(row.at(1), "0000000001");
    auto cancel = withAccount<TCancelOrder>();
    // The number goes back exactly as it was listed, zeros included, so the desk must find order 1
    // from 0000000001.
    cancel->setReqEntrusetNo(std::string(row.at(1)));
    cancel->setReqCode(std::string(row.at(3)));
    cancel->setReqPrice(std::string(row.at(6)));
    cancel->setReqAmount(std::string(row.at(7)));
    cancel->setReqBS(kTradeSell);
    cancel->setReqKP(kTradeOpen);
    cancel->setReqFutureId(std::string(row.at(11)));
    cancel->setReqSysNo(std::string(row.at(14)));
    cancel->setReqSeatNo(std::string(row.at(15)));
    ASSERT_TRUE(session.send(*cancel));
    EXPECT_NE(cancel->respContext().value_or("").find("撤单成功"), std::string::npos) << cancel->respContext().value_or("");
    EXPECT_EQ(recordStates(), "aq");
}

TEST_P(DeskLifecycle, ClosingRealisesTheProfitAndShowsInHistoryAndStatement) {
    ASSERT_TRUE(login(test::kDeskPassword));
    // Fills at the last price, 61200, which is the cost the profit below is counted from.
    order("cu1209", "2", "61230", kTradeBuy, kTradeOpen);
    session.market().setPrice("cu1209", 61300 * kDeskScale);
    // Three lots against a position of two are refused as a whole; the desk does not close the two
    // it could. The next order still finds both lots there.
    EXPECT_NE(order("cu1209", "3", "61300", kTradeSell, kTradeClose).find("可平仓位不足"), std::string::npos);
    // The position was opened the same day, so an order to close today's lots can use it.
    EXPECT_NE(order("cu1209", "2", "61300", kTradeSell, kTradeCloseToday).find("委托成功"), std::string::npos);
    EXPECT_EQ(recordStates(), "acac");

    const auto hold = query<TFindHold>();
    EXPECT_TRUE(hold->respIsSuccess());
    // An account without positions gets a successful answer with no rows, so success and emptiness
    // are checked apart.
    EXPECT_TRUE(hold->respData()->empty());
    const TradeReplyRow funds = fundsRow();
    ASSERT_GT(funds.size(), kAvailable);
    EXPECT_EQ(funds[kCloseProfit], "2000.00");  // 100 a unit x 10 x 2
    EXPECT_EQ(funds[kBalance], "1002000.00");
    EXPECT_EQ(funds[kMargin], "0.00");

    auto history = withAccount<TFindHistory>();
    history->setReqStartDate("20120501");
    history->setReqEndDate(test::kDeskDate);
    // Not every broker type has a history request, and where the send returns false the block is
    // skipped. Both trades were made today, so a gateway that answers its history with today's
    // trades gives the same two rows.
    if (session.send(*history)) {
        ASSERT_TRUE(history->respIsSuccess());
        EXPECT_EQ(history->respData()->size(), 2u);
        // The newest trade comes first, so the front row is the close.
        EXPECT_EQ(history->respData()->front().at(4), "平今仓");
    }

    auto bill = withAccount<TFindBill>();
    bill->setReqBeginDate(test::kDeskDate);
    bill->setReqEndDate(test::kDeskDate);
    // Unlike the history, the statement is required of every broker type, so a failed send ends
    // the test.
    ASSERT_TRUE(session.send(*bill));
    EXPECT_TRUE(session.lastAnswer().statement);
    EXPECT_TRUE(bill->respIsSuccess());
    const std::string text = bill->respContext().value_or("");
    EXPECT_NE(text.find("平仓盈亏:2000.00"), std::string::npos) << text;
    EXPECT_NE(text.find("成交记录:2笔"), std::string::npos) << text;
    if (std::get<1>(GetParam()) == BrokerTransport::Tcp) {
        EXPECT_EQ(text.find('\n'), std::string::npos) << "a TCP answer is one line";
    }
}

TEST_P(DeskLifecycle, PasswordChangeAndBankTransfers) {
    ASSERT_TRUE(login(test::kDeskPassword));
    auto change = withAccount<TUserPassword>();
    change->setReqLType('2');
    change->setReqNewPassword("pw2");
    ASSERT_TRUE(session.send(*change));
    EXPECT_TRUE(change->respIsSuccess());
    // The password was changed by a request of its own and not through login(), so the session and
    // the fixture have to be told by hand. Otherwise the later helpers would go on sending the old
    // one.
    session.setUser(kDeskUser, "pw2");
    password = "pw2";

    TUserTradeLoginOut logout;
    logout.setReqUser(kDeskUser);
    logout.setReqPassWord("pw2");
    ASSERT_TRUE(session.send(logout));
    EXPECT_TRUE(logout.respIsSuccess());
    // Tries the old password after the logout. login() then puts the session back on "pw2", which
    // the next line needs.
    EXPECT_FALSE(login(test::kDeskPassword));
    ASSERT_TRUE(login("pw2"));

    // The transfer requests are not built with withAccount: no user is set on them here, only the
    // passwords, the amount and the bank.
    auto deposit = std::make_shared<TransferExecuteContext>();
    deposit->setReqMovePassword("pw2");
    deposit->setReqOpWay("1");
    deposit->setReqMoney("5000");
    deposit->setReqBankId("01");
    deposit->setReqBankPassword("000000");
    ASSERT_TRUE(session.send(*deposit));
    EXPECT_NE(deposit->respContext().value_or("").find("转账成功"), std::string::npos);
    EXPECT_EQ(fundsRow().at(kBalance), "1005000.00");

    // The other direction, for far more than the 1,005,000 in the account, so it must be refused.
    // The object is reused, and only the fields that change are set again.
    deposit->setReqOpWay("2");
    deposit->setReqMoney("99999999");
    ASSERT_TRUE(session.send(*deposit));
    EXPECT_NE(deposit->respContext().value_or("").find("转账失败"), std::string::npos);

    auto banks = std::make_shared<TransferQueryAccountBankContext>();
    ASSERT_TRUE(session.send(*banks));
    ASSERT_TRUE(banks->respIsSuccess());
    // The bank's side fell by the same 5,000 that the account gained, and the refused withdrawal
    // left it alone.
    EXPECT_EQ(banks->respData()->front().at(2), "995000.00");
    auto clearing = std::make_shared<TransferQueryClearingBankContext>();
    ASSERT_TRUE(session.send(*clearing));
    EXPECT_EQ(clearing->respData()->size(), 2u);
    auto transfers = std::make_shared<TransferQueryHistoryContext>();
    ASSERT_TRUE(session.send(*transfers));
    // Only the transfer that was carried out is listed; the refused one leaves no row.
    ASSERT_EQ(transfers->respData()->size(), 1u);
    EXPECT_EQ(transfers->respData()->front().at(5), "5000.00");
}

TEST_P(DeskLifecycle, CodeTableAndLargestOrder) {
    auto max = withAccount<TFindMaxConsign>();
    max->setReqCode("cu1209");
    max->setReqBS(kTradeBuy);
    max->setReqKP(kTradeOpen);
    max->setReqPrice("61200");
    // A broker type without this request returns false from send, and the check is skipped for it.
    if (session.send(*max)) {
        EXPECT_FALSE(max->respIsSucess()) << "refused before the login";
    }
    ASSERT_TRUE(login(test::kDeskPassword));
    // The same request object is sent again. It was built with the password the login has just
    // used, so it needs no change.
    if (session.send(*max)) {
        EXPECT_TRUE(max->respIsSucess());
        // The division is rounded down: 1,000,000 / 61,200 is about 16.3, and a 17th lot would
        // need 1,040,400.
        EXPECT_EQ(max->respContext(), "16");  // 1,000,000 / 61,200 a lot
    }

    std::map<std::string, ProductPtr> catalogue;
    for (const char* alias : {"cu1209", "IF1206"}) {
        catalogue[alias] = std::make_shared<ProductCodeV3>();
        catalogue[alias]->setAlias(alias);
    }
    auto codes = withAccount<TFindCode>();
    // The lookup captures the catalogue by reference, so the catalogue has to outlive the send
    // that calls it. An unknown alias gives a null pointer.
    codes->setProductLookup([&](const std::string& alias) {
        const auto found = catalogue.find(alias);
        return found == catalogue.end() ? nullptr : found->second;
    });
    // The test ends here for broker types that have no code table request.
    if (!session.send(*codes)) return;
    ASSERT_TRUE(codes->respIsSucess());
    ASSERT_EQ(codes->respTable()->size(), 2u);
    EXPECT_EQ(codes->respTable()->at(0)->MarketName(), "上期所");
    // Compares pointers, so the table must hold the very product the lookup returned and not an
    // equal copy.
    EXPECT_EQ(codes->respTable()->at(1)->productCodeArray().front(), catalogue["IF1206"]);
}

// A trade's cell under the reply's own title.
std::string under(const TradeTableQuery& query, std::size_t row, std::string_view title) {
    // The bracketed texts can never equal an expected cell, so a missing row or column fails the
    // comparison with a readable reason instead of an exception.
    if (!query.respTitle() || !query.respData() || row >= query.respData()->size()) return "(no row)";
    const TradeReplyRow& titles = *query.respTitle();
    const auto column = std::find(titles.begin(), titles.end(), title);
    if (column == titles.end()) return "(no column)";
    const TradeReplyRow& cells = (*query.respData())[row];
    const auto k = static_cast<std::size_t>(std::distance(titles.begin(), column));
    // A row may have fewer cells than there are titles, so the index is checked against the row
    // itself.
    return k < cells.size() ? std::string(cells[k]) : "(short row)";
}

// 盯市盈亏 marks each trade at the settlement of its own trading day: a day that is over
// keeps the price it ended at, the day going on follows the last price. A buy gains what
// that price stands above its own, a sell what it stands below, opening or closing alike.
TEST(DeskHistory, MarksEachTradeAtTheSettlementOfItsOwnDay) {
    test::DeskSession session("dd", BrokerTransport::Http);
    TUserTradeLogin login;
    login.setReqUser(kDeskUser);
    login.setReqPassWord(test::kDeskPassword);
    ASSERT_TRUE(session.send(login));
    ASSERT_TRUE(login.respIsSuccess());
    // ASSERT_TRUE returns from the enclosing function, which is this lambda: a failed send skips
    // the reply check but does not stop the test.
    const auto order = [&](const char* code, const char* lots, const char* price, TradeBSFlag bs, TradeKPFlag kp) {
        TUserOrder request;
        request.setReqUser(kDeskUser);
        request.setReqPassword(test::kDeskPassword);
        request.setReqCode(code);
        request.setReqAmount(lots);
        request.setReqPrice(price);
        request.setReqBS(bs);
        request.setReqKP(kp);
        ASSERT_TRUE(session.send(request));
        EXPECT_NE(request.respContext().value_or("").find("委托成功"), std::string::npos) << code;
    };

    // 3 May: 2 cu1209 bought at 61200 (10 a lot) and 1 IF1206 sold at 2650.4 (300 a lot);
    // the day ends at 61350 and 2640.0.
    order("cu1209", "2", "61230", kTradeBuy, kTradeOpen);
    // A sell fills when the last price is at or above its limit, so a limit of 2650 is traded at
    // 2650.4.
    order("IF1206", "1", "2650", kTradeSell, kTradeOpen);
    session.market().setPrice("cu1209", 61350 * kDeskScale);
    session.market().setPrice("IF1206", 26400 * kDeskScale / 10);
    // The closing prices and this step must come before the clock moves to 4 May, so that 61350
    // and 2640.0 are the last prices 3 May has seen.
    session.desk().sweep();  // the market's step
    // 4 May: 1 cu1209 sold to close at 61500; the market then stands at 61450 and 2600.0.
    session.setNow(DeskTime{"20120504", "09:30:00"});
    session.market().setPrice("cu1209", 61500 * kDeskScale);
    order("cu1209", "1", "61500", kTradeSell, kTradeClose);
    // Moved only after the close has filled at 61500. Had it stayed there, the trade would be
    // marked at its own price and show no profit.
    session.market().setPrice("cu1209", 61450 * kDeskScale);
    session.market().setPrice("IF1206", 26000 * kDeskScale / 10);

    struct Marked {
        const char* date;
        const char* code;
        const char* side;
        const char* profit;
    };
    // Within 3 May the IF1206 trade is listed first because it was made second.
    const std::vector<Marked> newestFirst = {
        {"20120504", "cu1209", "卖出", "500.00"},   // (61500 - 61450) x 1 x 10
        {"20120503", "IF1206", "卖出", "3120.00"},  // (2650.4 - 2640.0) x 1 x 300, not at today's 2600.0
        {"20120503", "cu1209", "买入", "3000.00"},  // (61350 - 61200) x 2 x 10, not at today's 61450
    };
    TFindHistory history;
    history.setReqUser(kDeskUser);
    history.setReqPassword(test::kDeskPassword);
    history.setReqStartDate("20120501");
    history.setReqEndDate("20120504");
    ASSERT_TRUE(session.send(history));
    ASSERT_TRUE(history.respIsSuccess());
    // Ends the test on a wrong row count, so the loop compares rows that exist.
    ASSERT_EQ(history.respData()->size(), newestFirst.size());
    for (std::size_t row = 0; row < newestFirst.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(under(history, row, "成交日期"), newestFirst[row].date);
        EXPECT_EQ(under(history, row, "合约"), newestFirst[row].code);
        EXPECT_EQ(under(history, row, "买卖方向"), newestFirst[row].side);
        EXPECT_EQ(under(history, row, "盯市盈亏"), newestFirst[row].profit);
    }

    // Today's trades are marked the same way.
    TFindToday today;
    today.setReqUser(kDeskUser);
    today.setReqPassword(test::kDeskPassword);
    ASSERT_TRUE(session.send(today));
    ASSERT_TRUE(today.respIsSuccess());
    // The two trades of 3 May are no longer today's, which leaves the closing trade alone.
    ASSERT_EQ(today.respData()->size(), 1u);
    EXPECT_EQ(under(today, 0, "盯市盈亏"), "500.00");
}

// Runs each test once for every broker type and transport. The types come from the client's own
// list, so a new one is tested without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryBrokerType, DeskLifecycle,
    ::testing::Combine(::testing::ValuesIn(TradeBrokerType::names()),
                       ::testing::Values(BrokerTransport::Http, BrokerTransport::Tcp)),
    [](const auto& info) {
        return std::get<0>(info.param) + (std::get<1>(info.param) == BrokerTransport::Http ? "_http" : "_tcp");
    });

}  // namespace
}  // namespace nuvela
