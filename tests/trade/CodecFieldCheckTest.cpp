// A field that holds "|" or a control character would split, end or garble the request on
// the wire: the codec refuses the request before any text is made.
#include "TradeTestRequests.h"
#include "trade/TCancelOrder.h"
#include "trade/TFindConsign.h"
#include "trade/TFindHistory.h"
#include "trade/TFindToday.h"
#include "trade/TUserOrder.h"
#include "trade/TUserPassword.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeParamLayout.h"
#include "trade/TransferExecuteContext.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

using test::makeOperation;

// Builds the filled request of the named operation and spoils one field, leaving the others
// acceptable so that a refusal can only come from the change. The cast is unchecked: Request must
// be the class that makeOperation builds for that name. Callers have to spell out Request, since
// it can't be deduced from a lambda.
template <class Request>
std::shared_ptr<RequestTrade> changed(const char* operation, std::function<void(Request&)> change) {
    auto request = std::static_pointer_cast<Request>(makeOperation(operation));
    change(*request);
    return request;
}

// One request that has to be refused. The type must be a broker whose layout sends the spoiled
// field, as fields that are not sent are not checked.
struct RefusalCase {
    const char* what;
    const char* type;
    // A factory and not a finished request, so the request is built when the test runs, not when
    // the cases are registered.
    std::function<std::shared_ptr<RequestTrade>()> make;
    std::string accountUser = test::kAccountUser;
};

// GoogleTest finds this by argument lookup and prints the wording in its messages; the test names
// themselves are just Case0, Case1 and so on.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }


class FieldRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FieldRefusals, MakeNoTextAtAll) {
    const RefusalCase& c = GetParam();
    auto account = test::tradeAccount();
    // Most cases keep the default user; the two that spoil the account's user pass their own value
    // here.
    account->set_user(c.accountUser);
    auto codec = TradeBrokerType::newCodec(c.type);
    codec->setAccount(account);
    // The state repeats the codec's type because the zss layouts follow the type in the state, and
    // one case needs zss4.
    codec->setTradeState({c.type, "8001"});
    const TradeRequestText text = codec->codeContext(*c.make());
    // The status tells a refusal from NoLayout, which also comes with empty texts.
    EXPECT_EQ(text.status(), TradeRequestText::Status::RefusedField);
    EXPECT_EQ(text.param(), "");
    EXPECT_EQ(text.path(), "");
    EXPECT_EQ(text.url(), "");
}

// In the delete case the literal is split after \x7F because a hex escape would otherwise swallow
// the digits 01.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRefusals,
    ::testing::Values(
        RefusalCase{"bar in the user", "dd",
                    [] { return changed<TUserTradeLogin>("login", [](auto& r) { r.setReqUser("80|01"); }); }},
        RefusalCase{"line feed in the password", "hs",
                    [] { return changed<TUserTradeLogin>("login", [](auto& r) { r.setReqPassWord("pw\n1"); }); }},
        RefusalCase{"carriage return in the code", "sq",
                    [] { return changed<TUserOrder>("order", [](auto& r) { r.setReqCode("cu\r1209"); }); }},
        RefusalCase{"NUL in the entrust number", "jsd",
                    [] {
                        // The explicit length 5 keeps the NUL and what follows it; without it the
                        // string would end at "E7". The space stops the compiler from reading \0
                        // and 7 as one octal escape.
                        return changed<TCancelOrder>("cancel",
                                                     [](auto& r) { r.setReqEntrusetNo(std::string("E7\0 7", 5)); });
                    }},
        RefusalCase{"bar in the account's user", "jsd", [] { return makeOperation("login"); }, "A|CC"},
        RefusalCase{"line feed in the account's user", "xh", [] { return makeOperation("money"); }, "ACC\n"},
        RefusalCase{"line feed in the new password", "zss",
                    [] { return changed<TUserPassword>("password", [](auto& r) { r.setReqNewPassword("n\nw"); }); }},
        RefusalCase{"bar in the order date", "zss4",
                    [] { return changed<TUserOrder>("order", [](auto& r) { r.setReqDate("2012|05|03"); }); }},
        RefusalCase{"bar in a date", "hs",
                    [] { return changed<TFindHistory>("history", [](auto& r) { r.setReqEndDate("20120503|9"); }); }},
        RefusalCase{"bar in the bank password", "jw",
                    [] {
                        return changed<TransferExecuteContext>("transfer",
                                                               [](auto& r) { r.setReqBankPassword("b|p"); });
                    }},
        RefusalCase{"bar in the price of a jw close", "jw",
                    [] { return changed<TUserOrder>("order", [](auto& r) { r.setReqPrice("61|230"); }); }},
        RefusalCase{"tab in the code", "dd",
                    [] { return changed<TUserOrder>("order", [](auto& r) { r.setReqCode("cu\t1209"); }); }},
        RefusalCase{"escape in the password", "hs",
                    [] { return changed<TUserTradeLogin>("login", [](auto& r) { r.setReqPassWord("pw\x1B[0m"); }); }},
        RefusalCase{"delete in the user", "sq",
                    [] { return changed<TUserTradeLogin>("login", [](auto& r) { r.setReqUser("80\x7F" "01"); }); }},
        RefusalCase{"a status character that is a bar", "xh",
                    [] {
                        // The status is a single char, not a string, but it lands in the text as a
                        // field and so has to pass the same check.
                        auto r = changed<TFindConsign>("consign", [](auto& q) { q.setReqLocalQueryStatus('|'); });
                        return r;
                    }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Spoils fields that the chosen layout leaves out and expects the request to go through.
TEST(FieldChecks, OnlyFieldsTheLayoutSendsAreChecked) {
    // Dd's today's-trades query sends a fixed 0 in place of the password.
    auto today = std::static_pointer_cast<TFindToday>(makeOperation("today"));
    today->setReqPassword("p|w");
    auto codec = TradeBrokerType::newCodec("dd");
    codec->setAccount(test::tradeAccount());
    EXPECT_EQ(codec->codeContext(*today).param(), "12|8001|0|");
    // Zss sends the deal quantity only in a zss4 close.
    auto order = std::static_pointer_cast<TUserOrder>(test::makeOrder(kTradeBuy, kTradeOpen));
    order->setReqCjNum("5|");
    auto zss = TradeBrokerType::newCodec("zss4");
    // This state selects the zss4 layout, the one with a place for the deal quantity.
    zss->setTradeState({"zss4", "8001"});
    EXPECT_TRUE(zss->codeContext(*order).isEncoded());
    // The same order, still with "5|", is now refused: closing alone brings the quantity into the
    // text.
    order->setReqKP(kTradeClose);
    EXPECT_EQ(zss->codeContext(*order).status(), TradeRequestText::Status::RefusedField);
}

TEST(FieldChecks, RefuseEveryControlCharacterAndAcceptEverythingElse) {
    // Bytes above 0x7F pass, so UTF-8 text is accepted, even C2 80. "%7C" is three ordinary
    // characters here, not a bar.
    for (const char* field : {"", "张三", "a;b", "a b", "a=b&c", "%7C", "~", " ", "\xC2\x80"})
        EXPECT_TRUE(TradeParamLayout::isAcceptableField(field)) << field;
    EXPECT_FALSE(TradeParamLayout::isAcceptableField("|"));
    // Covers codes 0 to 31, each between ordinary characters. std::string(1, c) holds even code 0
    // as a real character, where a C string would end.
    for (int code = 0; code < 0x20; ++code)
        EXPECT_FALSE(TradeParamLayout::isAcceptableField("ab" + std::string(1, static_cast<char>(code)) + "cd"))
            << "U+" << code;
    // Delete is 127, outside the loop's range, and stands at the end of the field to cover that
    // position too.
    EXPECT_FALSE(TradeParamLayout::isAcceptableField("ab\x7F"));
}

}  // namespace
}  // namespace nuvela
