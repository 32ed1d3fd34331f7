// How each trade request reads its reply: the success rules, the tables it hands on, the
// order-number trim, the price fields, the statement and the trade-return record.
#include "quote/Vesk3Context.h"
#include "trade/TCancelOrder.h"
#include "trade/TFindBill.h"
#include "trade/TFindCode.h"
#include "trade/TFindConsign.h"
#include "trade/TFindDeal.h"
#include "trade/TFindHistory.h"
#include "trade/TFindHold.h"
#include "trade/TFindMaxConsign.h"
#include "trade/TFindMoney.h"
#include "trade/TFindToday.h"
#include "trade/TQueryPrice.h"
#include "trade/TTradeReturn.h"
#include "trade/TUserOrder.h"
#include "trade/TUserPassword.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TUserTradeLoginOut.h"
#include "trade/TransferExecuteContext.h"
#include "trade/TransferQueryAccountBankContext.h"
#include "trade/TransferQueryClearingBankContext.h"
#include "trade/TransferQueryHistoryContext.h"

#include <gtest/gtest.h>

#include <functional>

namespace nuvela {
namespace {

// Delivers the reply the way a transport does: through the exchange's context, flagged
// as a transport failure when the exchange failed.
void deliver(RequestTrade& request, std::optional<std::string> reply, bool transportFailed = false) {
    // The failure code goes in before receiveContext, so it is already set while the request
    // judges the text. A statement needs that order: it accepts other text as a success, so
    // "network error" would pass for a bill if the failure were not yet known.
    if (transportFailed) request.set_errorCode(Vesk3Request::kTransportFailure);
    auto context = std::make_shared<Vesk3Context>();
    // An absent reply goes in as nullopt and an empty one as "", and the tests below expect
    // different results for the two.
    context->setContext(std::move(reply));
    request.receiveContext(context);
}

// One success verdict per (request kind, reply): the text-judged requests.
struct VerdictCase {
    // Key into the map in verdictOf, and also the start of the generated test name, so it may hold
    // only characters GoogleTest allows there: letters and digits.
    const char* kind;
    std::optional<std::string> reply;
    bool transportFailed;
    bool success;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VerdictCase; otherwise a failing case is printed as raw bytes. An absent reply prints as
// "(absent)" to keep it apart from an empty one.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.kind << " \"" << c.reply.value_or("(absent)") << "\""; }


// Runs one reply through a new request of the given kind, so no case sees state from an earlier
// one. The lambdas also hide that some requests spell the verdict respIsSuccess and others
// respIsSucess. The "code" kind gets an empty product lookup, which shows that its verdict does
// not depend on any product being found.
bool verdictOf(const std::string& kind, const std::optional<std::string>& reply, bool transportFailed) {
    // Built anew on each call because the lambdas hold references to this call's parameters. A
    // static map would keep references to the first call's arguments after they are gone.
    const std::map<std::string, std::function<bool()>> kinds = {
        {"login", [&] { TUserTradeLogin r; deliver(r, reply, transportFailed); return r.respIsSuccess(); }},
        {"logout", [&] { TUserTradeLoginOut r; deliver(r, reply, transportFailed); return r.respIsSuccess(); }},
        {"password", [&] { TUserPassword r; deliver(r, reply, transportFailed); return r.respIsSuccess(); }},
        {"max", [&] { TFindMaxConsign r; deliver(r, reply, transportFailed); return r.respIsSucess(); }},
        {"code", [&] { TFindCode r; r.setProductLookup({}); deliver(r, reply, transportFailed); return r.respIsSucess(); }},
        {"bill", [&] { TFindBill r; deliver(r, reply, transportFailed); return r.respIsSuccess(); }},
    };
    // at() throws on an unknown kind, so a misspelt one fails its case instead of yielding a
    // plausible false.
    return kinds.at(kind)();
}

class SuccessRules : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SuccessRules, JudgeTheReplyText) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(verdictOf(c.kind, c.reply, c.transportFailed), c.success)
        << c.kind << " reply \"" << c.reply.value_or("(absent)") << "\"";
}

// The same text can get opposite verdicts: "成功 but also 失败" passes as a login but fails for "max"
// and "code". The index in the name keeps repeated kinds unique: the nine login cases are login0
// to login8, and the first logout case is logout9. Inserting a case therefore renames those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Replies, SuccessRules,
    ::testing::Values(
        // login, logout and password: "成功" anywhere, not negated
        VerdictCase{"login", "登录成功", false, true}, VerdictCase{"login", "用户8001登录成功,欢迎", false, true},
        VerdictCase{"login", "成功 but also 失败", false, true}, VerdictCase{"login", "密码错误", false, false},
        VerdictCase{"login", "登录不成功", false, false}, VerdictCase{"login", "登录未成功", false, false},
        VerdictCase{"login", "", false, false}, VerdictCase{"login", std::nullopt, false, false},
        VerdictCase{"login", "network error", true, false}, VerdictCase{"logout", "退出成功", false, true},
        VerdictCase{"logout", "退出不成功", false, false}, VerdictCase{"password", "修改成功", false, true},
        VerdictCase{"password", "修改失败", false, false}, VerdictCase{"password", "修改未成功", false, false},
        // maximum quantity and codes: anything but a failure, and not a failed exchange
        VerdictCase{"max", "35", false, true}, VerdictCase{"max", "查询失败", false, false},
        VerdictCase{"max", "成功 but also 失败", false, false}, VerdictCase{"max", "查询不成功", false, false},
        VerdictCase{"max", "network error", true, false}, VerdictCase{"max", "network error", false, false},
        VerdictCase{"max", "", true, false}, VerdictCase{"max", std::nullopt, false, false},
        VerdictCase{"code", "h|cu1209;a;b;c;d;上期所;|", false, true}, VerdictCase{"code", "失败", false, false},
        VerdictCase{"code", "成功 but also 失败", false, false}, VerdictCase{"code", "network error", true, false},
        VerdictCase{"code", std::nullopt, false, false},
        // statement: any text, even one blank, unless the exchange failed
        VerdictCase{"bill", " ", false, true}, VerdictCase{"bill", "结算单\n...", false, true},
        VerdictCase{"bill", "", false, false}, VerdictCase{"bill", std::nullopt, false, false},
        VerdictCase{"bill", "network error", true, false}, VerdictCase{"bill", "", true, false}),
    [](const auto& info) { return std::string(info.param.kind) + std::to_string(info.index); });

// An empty and an undecodable reply both fail the login verdict, so only respContext tells them
// apart: "" for the first, nullopt for the second.
TEST(LoginReplies, KeepTheReplyText) {
    TUserTradeLogin login;
    deliver(login, "登录成功");
    EXPECT_EQ(login.respContext(), "登录成功");
    TUserTradeLoginOut logout;
    deliver(logout, "");
    EXPECT_EQ(logout.respContext(), "") << "an empty reply is kept as an empty text";
    TUserTradeLogin undecodable;
    deliver(undecodable, std::nullopt);
    EXPECT_EQ(undecodable.respContext(), std::nullopt);
    EXPECT_TRUE(login.isTradeRequest());
    EXPECT_EQ(login.getErrorCode(), Vesk3Request::kSuccess) << "a reply never sets the error code";
}

// Only the first point goes, with the zeros directly behind it; later digits close up. "12.05"
// loses ".0" and becomes "125", while "10.500" loses only the point and becomes "10500", since a 5
// follows it. In "1.2.3" the second point stays. The rule applies to the whole text, not just to
// replies that are pure numbers.
TEST(OrderReplies, DropTheFirstPointAndTheZerosAfterIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"委托成功,编号1234", "委托成功,编号1234"}, {"123.000", "123"}, {"123.", "123"}, {".05", "5"},
        {"12.05", "125"}, {"10.500", "10500"}, {"1.2.3", "12.3"}, {"", ""}, {"network error", "network error"},
        {"单号.007成功", "单号7成功"},
    };
    for (const auto& [reply, kept] : cases) {
        TUserOrder order;
        deliver(order, reply);
        EXPECT_EQ(order.respContext(), kept) << reply;
    }
    TUserOrder undecodable;
    deliver(undecodable, std::nullopt);
    EXPECT_EQ(undecodable.respContext(), std::nullopt);
}

// The first text has a point followed by a zero, so the trim used for orders would turn its
// "12.050" into "1250". Here it must come through whole.
TEST(CancelReplies, KeepTheTextUnchanged) {
    for (const std::string reply : {"撤单成功 12.050", "", "network error"}) {
        TCancelOrder cancel;
        deliver(cancel, reply);
        EXPECT_EQ(cancel.respContext(), reply);
    }
}

// The table queries: titles, data last row first, success with at least one row.
template <class Query>
void expectTitleAndReversedRows() {
    // The part before the first bar is dropped, the next row is the title and the rest are data.
    // Each row ends in a semicolon, which yields the empty third field, while the bar at the very
    // end adds no row. A comes before B in the reply, so B comes first in the data.
    Query query;
    deliver(query, "lead;|代码;数量;|A;1;|B;2;|");
    EXPECT_TRUE(query.respIsSuccess());
    EXPECT_EQ(query.respTitle(), (TradeReplyRow{"代码", "数量", ""}));
    EXPECT_EQ(query.respData(), (TradeReplyTable{{"B", "2", ""}, {"A", "1", ""}}));

    // The title row alone is enough for success. The data is then an empty table, not nullopt,
    // which is what a failed exchange leaves.
    Query titlesOnly;
    deliver(titlesOnly, "lead;|代码;数量;|");
    EXPECT_TRUE(titlesOnly.respIsSuccess());
    EXPECT_EQ(titlesOnly.respData(), TradeReplyTable{});

    Query failed;
    deliver(failed, "network error", true);
    EXPECT_FALSE(failed.respIsSuccess());
    EXPECT_EQ(failed.respTitle(), std::nullopt);
    EXPECT_EQ(failed.respData(), std::nullopt);

    // The exchange itself worked here, but a text without bars holds no table, so the query still
    // fails.
    Query refused;
    deliver(refused, "无此账户");
    EXPECT_FALSE(refused.respIsSuccess());
}

// TFindConsign fits the shared check because neither 代码 nor 数量 is a column it puts into words.
TEST(TableQueries, HandOnTitlesAndRowsLastFirst) {
    expectTitleAndReversedRows<TFindConsign>();
    expectTitleAndReversedRows<TFindToday>();
    expectTitleAndReversedRows<TFindHold>();
    expectTitleAndReversedRows<TFindHistory>();
    expectTitleAndReversedRows<TFindDeal>();
    expectTitleAndReversedRows<TransferQueryAccountBankContext>();
    expectTitleAndReversedRows<TransferQueryClearingBankContext>();
    expectTitleAndReversedRows<TransferQueryHistoryContext>();
}

// The column decides what a code means: 1 is 买入 under 买卖 but 开仓 under 开平. An unknown code such as
// x stays as it is, and the short row for IF1206 is worded as far as it goes, without being padded
// to the title's width.
TEST(TableQueries, OnlyOpenOrdersWordTheirCodedColumns) {
    const std::string reply = "lead|代码;买卖;开平;状态;|cu1209;2;4;c;|ag1212;1;1;x;|IF1206;1|";
    TFindConsign orders;
    deliver(orders, reply);
    EXPECT_EQ(orders.respTitle(), (TradeReplyRow{"代码", "买卖", "开平", "状态", ""}));
    EXPECT_EQ(orders.respData(), (TradeReplyTable{{"IF1206", "买入"},
                                                  {"ag1212", "买入", "开仓", "x", ""},
                                                  {"cu1209", "卖出", "平今仓", "全部成交", ""}}));
    // The same reply read as positions keeps its codes. back() is the first row sent, because the
    // rows are reversed.
    TFindHold positions;
    deliver(positions, reply);
    EXPECT_EQ(positions.respData()->back(), (TradeReplyRow{"cu1209", "2", "4", "c", ""}));
}

// The headings stay as the first row of the data and the order is not reversed. The amount is cut
// to two decimals, not rounded: 1000.567 gives 1000.56, where rounding would give 1000.57. A whole
// 800 gains no decimals.
TEST(TableQueries, FundsKeepTheWholeTableAndNoTitle) {
    TFindMoney funds;
    deliver(funds, "lead|资金;可用;|1000.567;800;|");
    EXPECT_TRUE(funds.respIsSuccess());
    EXPECT_EQ(funds.respTitle(), std::nullopt);
    EXPECT_EQ(funds.respData(), (TradeReplyTable{{"资金", "可用", ""}, {"1000.56", "800", ""}}));
    TFindMoney failed;
    deliver(failed, "network error", true);
    EXPECT_FALSE(failed.respIsSuccess());
    EXPECT_EQ(failed.respData(), std::nullopt);
}

// A query sent without setting these fields carries the defaults. The buy/sell default of
// TFindHold is the character '2', not the number, and TFindToday starts with a row count of 0
// where the other three start with 100.
TEST(TableQueries, DefaultsOfTheInputs) {
    EXPECT_EQ(TFindHold().reqBS(), '2');
    EXPECT_EQ(TFindHold().reqRowCount(), 100);
    EXPECT_EQ(TFindConsign().reqRowCount(), 100);
    EXPECT_EQ(TFindConsign().reqLocalQueryStatus(), 0);
    EXPECT_EQ(TFindToday().reqRowCount(), 0);
    EXPECT_EQ(TFindHistory().reqRowCount(), 100);
    EXPECT_EQ(TUserPassword().reqLType(), 0);
    EXPECT_EQ(TFindToday().reqUser(), std::nullopt) << "texts start unset, not empty";
}

// respIsSuccess stays false even for a text that says 成功, so it cannot be used to tell whether a
// transfer went through; only the text carries the outcome.
TEST(TransferReplies, KeepTheTextAndJudgeNothing) {
    TransferExecuteContext transfer;
    deliver(transfer, "转账成功");
    EXPECT_EQ(transfer.respContext(), "转账成功");
    EXPECT_FALSE(transfer.respIsSuccess());
    EXPECT_EQ(transfer.respTransferId(), std::nullopt);
}

TEST(CodeTableReplies, GroupProductsOrLeaveTheTableUnset) {
    auto copper = std::make_shared<ProductCodeV3>();
    copper->setAlias("cu1209");
    // Stands in for the product table: null means the code is unknown. Of the two products in the
    // first reply, zz1 is therefore left out and the market 上期所 holds copper alone.
    const RequestTrade::ProductLookup lookup = [&](const std::string& alias) {
        return alias == "cu1209" ? copper : nullptr;
    };
    TFindCode found;
    found.setProductLookup(lookup);
    deliver(found, "lead|代码;名称;a;b;c;市场;|cu1209;铜;1;2;3;上期所;|zz1;x;1;2;3;上期所;|");
    ASSERT_TRUE(found.respTable());
    ASSERT_EQ(found.respTable()->size(), 1u);
    // Shared pointers compare by address, so this also checks that the table holds the very object
    // the lookup returned, not a copy.
    EXPECT_EQ(found.respTable()->front()->productCodeArray(), std::vector<ProductPtr>{copper});

    // No known product still makes a successful reply, with a table that is set but empty. Callers
    // must tell this from nullopt.
    TFindCode unknown;
    unknown.setProductLookup(lookup);
    deliver(unknown, "lead|zz1;x;1;2;3;上期所;|");
    EXPECT_TRUE(unknown.respIsSucess());
    EXPECT_EQ(unknown.respTable(), std::vector<MarketPtr>{});

    TFindCode failed;
    failed.setProductLookup(lookup);
    deliver(failed, "network error", true);
    EXPECT_FALSE(failed.respIsSucess());
    EXPECT_EQ(failed.respTable(), std::nullopt) << "a failed exchange must not replace the stored table";
    EXPECT_EQ(failed.respContext(), "network error");
}

// An empty field at the end is dropped but one in the middle is kept: "a,b," gives two fields and
// "a,,b" three. A lone comma gives one empty field, and an empty text gives none.
TEST(PriceReplies, NeedMoreThanTenCommaSeparatedFields) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> splits = {
        {"a,b,", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {"", {}}, {",", {""}}, {"铜,1", {"铜", "1"}},
    };
    for (const auto& [text, fields] : splits) EXPECT_EQ(TQueryPrice::splitFields(text), fields) << text;

    TQueryPrice ten;
    deliver(ten, "1,2,3,4,5,6,7,8,9,10");
    EXPECT_FALSE(ten.respIsSucess());
    EXPECT_EQ(ten.respTable(), std::nullopt);
    TQueryPrice eleven;
    deliver(eleven, "1,2,3,4,5,6,7,8,9,10,11");
    EXPECT_TRUE(eleven.respIsSucess());
    EXPECT_EQ(eleven.respTable()->size(), 11u);
    TQueryPrice failed;
    deliver(failed, "network error", true);
    EXPECT_FALSE(failed.respIsSucess());
}

struct RecordCase {
    std::vector<std::string> fields;
    std::vector<std::string> worded;
};

// Wording goes by position: field 0 by its last character, field 4 as open/close and field 5 as
// buy/sell. In the second case the 1s at positions 1 to 3 and 6 stay, while those at 4 and 5
// become 开仓 and 买入. Unknown codes such as 9 pass unchanged, and short or empty records are worded
// only as far as they reach.
TEST(TradeReturnRecords, WordStateOpenCloseAndBuySell) {
    const std::vector<RecordCase> cases = {
        {{"0c", "x", "U1", "1", "4", "2"}, {"已成", "x", "U1", "1", "平今仓", "卖出"}},
        {{"x", "1", "1", "1", "1", "1", "1"}, {"x", "1", "1", "1", "开仓", "买入", "1"}},
        {{"12d", "a", "U1", "b", "2", "1"}, {"已撤", "a", "U1", "b", "平仓", "买入"}},
        {{"n"}, {"待报"}},
        {{"s", "", "", "", "9", "9"}, {"正报", "", "", "", "9", "9"}},
        {{"a"}, {"已报"}}, {{"p"}, {"部成"}}, {{"f"}, {"正撤"}}, {{"m"}, {"系统撤销"}},
        {{"q"}, {"用户撤销"}}, {{"b"}, {"部成部撤"}}, {{""}, {""}},
        {{"状态c"}, {"已成"}},  // the last character, not the last byte
        {{}, {}},
    };
    // One request takes all the records in turn, so each must replace the one before it
    // completely; the last, empty record must leave an empty array.
    TTradeReturn request;
    for (const RecordCase& c : cases) {
        request.receiveRecord(c.fields);
        EXPECT_EQ(request.respArray(), c.worded) << (c.fields.empty() ? "(empty)" : c.fields.front());
    }
    EXPECT_TRUE(request.isTradeReturnRequest());
}

}  // namespace
}  // namespace nuvela
