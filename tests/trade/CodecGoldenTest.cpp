// The request text of every operation on every broker type: path and Param text as the
// gateways expect them, and no text for the operations a back end has no layout for.
#include "BrokerGoldenTexts.h"
#include "TradeTestRequests.h"
#include "platform/Http.h"
#include "trade/ImplTradeClientForJwCodec.h"
#include "trade/TQueryPrice.h"
#include "trade/TUserOrder.h"
#include "trade/TUserTradeLogin.h"
#include "trade/TradeBrokerType.h"

#include <gtest/gtest.h>

#include <map>

namespace nuvela {
namespace {

using test::makeOperation;

using test::Golden;
using test::GoldenTable;
using test::goldenFor;

// A codec of the type, as a transport would prepare it for one exchange.
std::unique_ptr<TradeOperationCodec> codecFor(const std::string& type) {
    // An unknown type gives null, which is passed on so that the caller can assert on it. The
    // state carries the same type as the codec, since the zss family chooses its variant from the
    // state.
    auto codec = TradeBrokerType::newCodec(type);
    if (codec) {
        codec->setAccount(test::tradeAccount());
        codec->setTradeState({type, "8001"});
    }
    return codec;
}

class BrokerGoldenTexts : public ::testing::TestWithParam<std::string> {};

// Runs every operation through one codec, so anything an earlier request left behind in it would
// show in a later text.
TEST_P(BrokerGoldenTexts, EveryOperationGivesItsLayoutOrNoText) {
    const std::string type = GetParam();
    const GoldenTable& golden = goldenFor(type);
    const auto codec = codecFor(type);
    ASSERT_NE(codec, nullptr);
    for (const test::TradeOperation& operation : test::allOperations()) {
        SCOPED_TRACE(type + " " + operation.name);
        const TradeRequestText text = codec->codeContext(*operation.make());
        // The deals list goes out as the broker's today's-trades operation, byte for byte.
        const auto expected = golden.find(operation.name == "deal" ? std::string("today") : operation.name);
        // No entry means that the back end has no layout, and the codec must say so with NoLayout
        // and empty texts, not with a refusal. The continue keeps the end iterator from being
        // dereferenced below.
        if (expected == golden.end()) {
            EXPECT_EQ(text.status(), TradeRequestText::Status::NoLayout);
            EXPECT_EQ(text.param(), "");
            EXPECT_EQ(text.url(), "");
            continue;
        }
        // A failure here leaves the test body, so the remaining operations of this type are not
        // checked in that run.
        ASSERT_TRUE(text.isEncoded());
        EXPECT_EQ(text.path(), expected->second.path);
        EXPECT_EQ(text.param(), expected->second.param);
        // Only the Param value is percent-encoded, bars included: "6|8001|" goes into the url as
        // 6%7C8001%7C. The base and path stay as they are.
        EXPECT_EQ(text.url(), std::string("http://10.0.0.5:8080") + expected->second.path + "?Param=" +
                                  percentEncode(expected->second.param));
    }
}

// The types come from the product's own list, so a newly added type is tested at once. Each one
// serves as a test name, for which GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllBrokerTypes, BrokerGoldenTexts,
                         ::testing::ValuesIn(TradeBrokerType::names()),
                         [](const auto& info) { return info.param; });

// The count fails when a type is added or dropped, as a reminder that goldenFor needs the same
// change. Case and trailing spaces matter: "Hs" and "xh " give null.
TEST(BrokerTypes, AreMatchedExactly) {
    EXPECT_EQ(TradeBrokerType::names().size(), 11u);
    for (const char* unknown : {"JSD", "Hs", "zss5", "", "xh "}) EXPECT_EQ(TradeBrokerType::newCodec(unknown), nullptr);
}

// The examples the gateways' own documentation gives, and flag corner cases.
struct ExampleCase {
    const char* what;
    const char* type;
    std::function<std::shared_ptr<RequestTrade>()> make;
    const char* param;
};

// Shows the case's wording in messages, since the test names carry only an index.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.what; }


// Sets its own user, 81, while codecFor puts 8001 in the state. The 8100 at the end of the
// expected texts therefore proves that this field is built from the request's user.
std::shared_ptr<RequestTrade> jwOrder(TradeBSFlag bs, TradeKPFlag kp) {
    auto order = std::make_shared<TUserOrder>();
    order->setReqCode("ag");
    order->setReqAmount("2");
    order->setReqPrice("35");
    order->setReqUser("81");
    order->setReqBS(bs);
    order->setReqKP(kp);
    return order;
}

// A null cjNum leaves the deal quantity as makeOrder set it.
std::shared_ptr<RequestTrade> datedOrder(TradeKPFlag kp, const char* cjNum) {
    auto order = std::static_pointer_cast<TUserOrder>(test::makeOrder(kTradeBuy, kp));
    order->setReqDate("20120503");
    if (cjNum) order->setReqCjNum(cjNum);
    return order;
}

class SpecialLayouts : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(SpecialLayouts, RenderAsTheGatewayExpects) {
    const auto codec = codecFor(GetParam().type);
    const TradeRequestText text = codec->codeContext(*GetParam().make());
    ASSERT_TRUE(text.isEncoded());
    EXPECT_EQ(text.param(), GetParam().param);
}

// The jw cases show how one flag fills several fields. Close '2' and close today '4' both send 2
// as the open/close field followed by 1; the field after the user then tells them apart, 2 for
// close and 1 for close today. An open order leaves these extra fields empty, and so does an
// unknown flag '3', which also empties its own field. Flag 0 renders as nothing, not as a zero.
INSTANTIATE_TEST_SUITE_P(
    Examples, SpecialLayouts,
    ::testing::Values(
        ExampleCase{"jw open", "jw", [] { return jwOrder('1', '1'); }, "1|99ag|2|35|1|1||81|||0|8100|"},
        ExampleCase{"jw close", "jw", [] { return jwOrder('2', '2'); }, "1|99ag|2|35|2|2|1|81|2|35|0|8100|"},
        ExampleCase{"jw close today", "jw", [] { return jwOrder('2', '4'); }, "1|99ag|2|35|2|2|1|81|1|35|0|8100|"},
        ExampleCase{"jw unknown flags", "jw", [] { return jwOrder('3', '3'); }, "1|99ag|2|35||||81|||0|8100|"},
        ExampleCase{"dd open, no final bar", "dd", [] { return test::makeOrder('1', '1'); },
                    "1|cu1209|3|61230|1|1||8001|pw1"},
        ExampleCase{"sq close today ends with a bar", "sq", [] { return test::makeOrder('1', '4'); },
                    "1|cu1209|3|61230|1|4||8001|pw1|"},
        ExampleCase{"xh order with KP 0", "xh", [] { return test::makeOrder('2', 0); },
                    "1|cu1209|3|61230|2|||ACC|APW|0|"},
        ExampleCase{"hs KP 3 leaves its field empty", "hs", [] { return test::makeOrder('1', '3'); },
                    "1|cu1209|3|61230|1|||8001|pw1"},
        ExampleCase{"jsd sell 0 renders empty", "jsd", [] { return test::makeOrder(0, '2'); },
                    "1|cu1209|3|61230||2||ACC|APW|"},
        ExampleCase{"zss dated order", "zss", [] { return datedOrder('1', nullptr); },
                    "1|cu1209|3|61230|1|1||8001|pw1|20120503||||0|"},
        ExampleCase{"zss3 dated order ends with four bars", "zss3", [] { return datedOrder('2', "5"); },
                    "1|cu1209|3|61230|1|2||8001|pw1|20120503||||"},
        ExampleCase{"zss4 open order", "zss4", [] { return datedOrder('1', "5"); },
                    "1|cu1209|3|61230|1|1||8001|pw1|20120503||0.00|0.00||0|"},
        ExampleCase{"zss4 close carries the deal quantity", "zss4", [] { return datedOrder('2', "5"); },
                    "1|cu1209|3|61230|1|2||8001|pw1|20120503||0.00|0.00|5|0|"},
        ExampleCase{"zss4 close today carries the deal quantity", "zss4", [] { return datedOrder('4', "5"); },
                    "1|cu1209|3|61230|1|4||8001|pw1|20120503||0.00|0.00|5|0|"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Changes the state of one codec between calls. zss4 comes first so that the later checks also
// prove that its ZSSV2.0 ending is not carried over.
TEST(ZssVariants, FollowTheSnapshotNotTheAccount) {
    auto codec = TradeBrokerType::newCodec("zss");
    codec->setAccount(test::tradeAccount());
    const auto login = makeOperation("login");
    codec->setTradeState({"zss4", "8001"});
    EXPECT_EQ(codec->codeContext(*login).param(), "0|2|8001|pw1|ZSSV2.0");
    codec->setTradeState({"hs", "8001"});  // another broker's type: the shared variants
    EXPECT_EQ(codec->codeContext(*login).param(), "0|2|8001|pw1|");
    // An empty state, with neither type nor user, still gives the shared login, whose user comes
    // from the request.
    codec->setTradeState({});
    EXPECT_EQ(codec->codeContext(*login).param(), "0|2|8001|pw1|");
}

// codeContext does not route a price query, even for jsd and xh, which can render it; a caller has
// to use doQueryPrice directly.
TEST(PriceLayouts, ExistOnlyOutsideTheDispatch) {
    TQueryPrice price;
    price.setReqCode("cu1209");
    for (const char* type : {"jsd", "xh"}) {
        const auto codec = codecFor(type);
        EXPECT_EQ(codec->codeContext(price).status(), TradeRequestText::Status::NoLayout) << type;
        EXPECT_EQ(codec->doQueryPrice(price).param(), "17|ACC|APW|cu1209|") << type;
    }
    // These types have no price text, and the direct call reports that through isEncoded.
    for (const char* type : {"jw", "zss", "dd", "hs", "sq"})
        EXPECT_FALSE(codecFor(type)->doQueryPrice(price).isEncoded()) << type;
}

TEST(ParamEncoding, EveryByteButUnreservedIsPercentEncoded) {
    auto login = std::static_pointer_cast<TUserTradeLogin>(makeOperation("login"));
    // Mixes multi-byte characters, a space, characters with a meaning in a query, and the four
    // unreserved marks ~ . _ -.
    login->setReqUser("张三 x&=+/~._-");
    const TradeRequestText text = codecFor("dd")->codeContext(*login);
    // param() stays raw; encoding happens only in url(). There 张 becomes its three UTF-8 bytes
    // %E5%BC%A0 and the space becomes %20, not a plus sign.
    EXPECT_EQ(text.param(), "0|2|张三 x&=+/~._-|pw1|");
    EXPECT_EQ(text.url(), "http://10.0.0.5:8080/Go?Param=0%7C2%7C%E5%BC%A0%E4%B8%89%20x%26%3D%2B%2F~._-%7Cpw1%7C");
}

TEST(ParamEncoding, UnsetFieldsRenderEmpty) {
    // Unset fields keep their bars, so the positions of later fields don't shift: eight bars, as
    // in a filled dd order.
    EXPECT_EQ(codecFor("dd")->codeContext(TUserOrder()).param(), "1||||||||");
    // The user stays empty although the state holds 8001: the codec does not fill it in from
    // there.
    EXPECT_EQ(codecFor("sq")->codeContext(TUserTradeLogin()).param(), "0|0|||");
    const auto withoutAccount = TradeBrokerType::newCodec("jsd");
    // jsd takes user and password from the account; with no account set, both render empty.
    EXPECT_EQ(withoutAccount->codeContext(*makeOperation("login")).param(), "0|0|||");
}

// Cells are translated by column heading, so the same "1" becomes 订货 under 委托类型 and 买入 under 买卖标志.
// The 开平 column has no map here and keeps its digits.
TEST(JwCellMaps, NameTheFlagsOfThisBackEnd) {
    TableFormater formater;
    // The codec is a temporary that is gone before formatTable runs, so the formater has to work
    // without it.
    ImplTradeClientForJwCodec().initTableFormater(formater);
    TradeReplyTable table = {{"委托类型", "买卖标志", "状态", "开平"}, {"1", "2", "c", "1"}, {"4", "1", "q", "2"}};
    formater.formatTable(table);
    EXPECT_EQ(table, (TradeReplyTable{{"委托类型", "买卖标志", "状态", "开平"},
                                      {"订货", "卖出", "全部成交", "1"},
                                      {"转今", "买入", "用户撤销", "2"}}));
}

}  // namespace
}  // namespace nuvela
