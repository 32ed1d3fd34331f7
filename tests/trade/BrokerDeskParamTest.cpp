// The broker desk reads each dialect's Param layouts strictly: what the client's codecs
// send is accepted, and a text off its layout by one field, one fixed field or its path is
// refused with a failure text and kept for inspection.
#include "DeskSession.h"
#include "BrokerGoldenTexts.h"
#include "TradeTestRequests.h"
#include "support/broker/desk/DeskNumber.h"
#include "support/broker/desk/DialectLayouts.h"
#include "support/broker/desk/ParamReader.h"
#include "trade/TradeBrokerType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace nuvela {
namespace {

// Both words are tested because a text that also contained the success word could be taken for a
// success: 撤单失败 passes, 转账成功 does not.
bool isFailureText(const std::string& text) {
    return text.find("失败") != std::string::npos && text.find("成功") == std::string::npos;
}

TEST(BrokerDeskLayouts, CoverEveryBrokerTypeOfTheClient) {
    // Both lists are sorted before they are compared, so their order does not matter, but a
    // missing, extra or repeated name does.
    std::vector<std::string> desk = DialectLayouts::brokerTypes();
    std::vector<std::string> client = TradeBrokerType::names();
    std::sort(desk.begin(), desk.end());
    std::sort(client.begin(), client.end());
    EXPECT_EQ(desk, client);
    // Names are matched by case: "jsd" is a broker type and "JSD" has no layouts.
    EXPECT_TRUE(DialectLayouts::forType("JSD").empty());
}

TEST(BrokerDeskLayouts, AcceptEveryRequestTheClientCodecsEncode) {
    for (const std::string& type : TradeBrokerType::names()) {
        for (const BrokerTransport transport : {BrokerTransport::Http, BrokerTransport::Tcp}) {
            // A new session for each pair, so the refusals read at the end belong to this type and
            // transport alone.
            test::DeskSession session(type, transport);
            int encoded = 0;
            for (const test::TradeOperation& operation : test::allOperations()) {
                SCOPED_TRACE(type + " " + operation.name);
                // A false result means that this broker type does not send the operation, which is
                // allowed; only those sent are counted.
                if (session.send(*operation.make())) ++encoded;
            }
            // Without a lower bound the test would also pass if nothing were encoded, since
            // nothing would then be refused.
            EXPECT_GE(encoded, 14) << type;
            for (const RefusedRequest& refused : session.desk().refusals())
                ADD_FAILURE() << type << " refused " << refused.param << ": " << refused.reason;
        }
    }
}

// The shared golden texts of every broker type, read without any client code: each is
// accepted under its path, as its operation.
TEST(BrokerDeskLayouts, ReadEveryGoldenTextAsItsOperation) {
    // Looked up with at(), which throws for an unknown name, so a new golden text needs its entry
    // here.
    const std::map<std::string, DeskOperation> operations = {
        {"login", DeskOperation::Login},         {"logout", DeskOperation::Logout},
        {"password", DeskOperation::Password},   {"order", DeskOperation::Order},
        {"cancel", DeskOperation::Cancel},       {"consign", DeskOperation::Orders},
        {"today", DeskOperation::Today},         {"hold", DeskOperation::Positions},
        {"history", DeskOperation::History},     {"money", DeskOperation::Funds},
        {"bill", DeskOperation::Statement},      {"max", DeskOperation::MaxOrder},
        {"code", DeskOperation::Codes},          {"transfer", DeskOperation::Transfer},
        {"accountBanks", DeskOperation::AccountBanks}, {"clearingBanks", DeskOperation::ClearingBanks},
        {"transferHistory", DeskOperation::TransferHistory},
    };
    for (const std::string& type : TradeBrokerType::names()) {
        // The reader is used without a desk, so no login, account or market state can affect the
        // result, only the path and the text.
        const ParamReader reader(type);
        for (const auto& [name, golden] : test::goldenFor(type)) {
            SCOPED_TRACE(type + " " + name + " " + golden.param);
            std::string reason;
            const auto request = reader.read({BrokerTransport::Http, golden.path, golden.param}, reason);
            // Guards the access below. A refused text ends the whole test, so the texts after it
            // are not read.
            ASSERT_TRUE(request) << reason;
            // This gateway answers its history with today's trades: the texts are the same.
            const bool jwHistory = type == "jw" && name == "history";
            EXPECT_EQ(request->operation, jwHistory ? DeskOperation::Today : operations.at(name));
        }
    }
}

// Texts as the gateways' documentation writes them, read without any client code.
struct GoldenParam {
    // Selects the dialect. The same text can be valid for one type and refused for another, so it
    // belongs to every case.
    const char* type;
    const char* path;
    const char* param;
    DeskOperation operation;
    const char* field;  // one field the reader must find ...
    const char* value;  // ... with this value
};

// googletest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const GoldenParam& c, std::ostream* os) { *os << c.type << " " << c.param; }

class GoldenParams : public ::testing::TestWithParam<GoldenParam> {};

TEST_P(GoldenParams, ReadAsTheirOperation) {
    const GoldenParam& c = GetParam();
    std::string reason;
    const auto request = ParamReader(c.type).read({BrokerTransport::Http, c.path, c.param}, reason);
    ASSERT_TRUE(request) << reason;
    EXPECT_EQ(request->operation, c.operation);
    // In the dd order 1|cu1209|3|61230|1|4||8001|pw1, for example, the field "kp" has to come out
    // as "4", the sixth part. This shows that the parts were given the right names and not merely
    // counted.
    EXPECT_EQ(request->field(c.field), c.value);
}

// The jw orders show a value that is worked out and not copied. The opening order gives kp 1; in
// the two closing ones the part after 81 decides, 2 giving kp 2 and 1 giving kp 4.
INSTANTIATE_TEST_SUITE_P(
    Dialects, GoldenParams,
    ::testing::Values(
        GoldenParam{"dd", "/Go", "1|cu1209|3|61230|1|4||8001|pw1", DeskOperation::Order, "kp", "4"},
        GoldenParam{"dd", "/Go", "2||||||||E77|", DeskOperation::Cancel, "entrust", "E77"},
        GoldenParam{"dd", "/Go", "12|8001|0|", DeskOperation::Today, "user", "8001"},
        GoldenParam{"hs", "/Go", "120|8001|pw1|0||0|20120428|20120503|", DeskOperation::History, "begin", "20120428"},
        GoldenParam{"sq", "/mey/GoServlet", "2|8001|pw1|F9|cu1209|1|2|3||61230|E77|2|S1|T1", DeskOperation::Cancel,
                    "seatNo", "T1"},
        GoldenParam{"sq", "/Go", "72|ACC|APW|mv|1|100|B3|bp|", DeskOperation::Transfer, "bankPassword", "bp"},
        GoldenParam{"jsd", "/Go", "2|ACC|APW|F9|cu1209|3|61230|1||2|E77|2|S1|T1|", DeskOperation::Cancel, "kp", "2"},
        GoldenParam{"jsd", "/Go", "17|ACC|APW|cu1209|", DeskOperation::Price, "code", "cu1209"},
        GoldenParam{"xh", "/Go", "13|ACC|APW|1||2|||100|", DeskOperation::Positions, "rows", "100"},
        GoldenParam{"xhzc", "/Go", "11|ACC|APW|||||100|", DeskOperation::Orders, "status", ""},
        GoldenParam{"jw", "/Go", "1|99ag|2|35|1|1||81|||0|8100|", DeskOperation::Order, "kp", "1"},
        GoldenParam{"jw", "/Go", "1|99ag|2|35|2|2|1|81|2|35|0|8100|", DeskOperation::Order, "kp", "2"},
        GoldenParam{"jw", "/Go", "1|99ag|2|35|2|2|1|81|1|35|0|8100|", DeskOperation::Order, "kp", "4"},
        GoldenParam{"zss", "/Go", "14|8001|pw1", DeskOperation::Funds, "password", "pw1"},
        GoldenParam{"zss3", "/Go", "1|cu1209|3|61230|1|4||8001|pw1|||||", DeskOperation::Order, "code", "cu1209"},
        GoldenParam{"zss4", "/Go", "0|2|8001|pw1|ZSSV2.0", DeskOperation::Login, "user", "8001"},
        GoldenParam{"zss4", "/Go", "1|cu1209|3|61230|1|2||8001|pw1|20120503||0.00|0.00|2|0|", DeskOperation::Order,
                    "cjNum", "2"}),
    [](const auto& info) { return std::string(info.param.type) + "_" + std::to_string(info.index); });

// One request that must be refused. The first field only describes the case in failure output and
// is not sent.
struct Malformed {
    const char* what;
    const char* type;
    BrokerTransport transport;
    const char* path;
    const char* param;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.what; }

class MalformedParams : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedParams, AreRefusedWithAFailureTextAndRecorded) {
    const Malformed& c = GetParam();
    // A new session, so its list of refusals is empty before the single request below.
    test::DeskSession session(c.type, c.transport);
    // The text goes straight to the desk, past the client's codecs, which are not expected to
    // produce such texts.
    const BrokerAnswer answer = session.desk().answer({c.transport, c.path, c.param});
    EXPECT_TRUE(isFailureText(answer.text)) << answer.text;
    const std::vector<RefusedRequest> refused = session.desk().refusals();
    // The failure text alone would not prove a layout error, since a well-formed query before the
    // login also fails. The kept refusal with its reason is therefore checked as well.
    ASSERT_EQ(refused.size(), 1u);
    // The text is kept exactly as it came in, so it can be compared with what was sent.
    EXPECT_EQ(refused[0].param, c.param);
    EXPECT_FALSE(refused[0].reason.empty());
}

constexpr auto kHttp = BrokerTransport::Http;
constexpr auto kTcp = BrokerTransport::Tcp;

// The rows stay close to accepted texts. The dd order with a final bar, for example, is the valid
// golden order plus one empty field, and the hs order lacks the empty field before 8001. TCP rows
// have an empty path because only HTTP requests carry one.
INSTANTIATE_TEST_SUITE_P(
    Dialects, MalformedParams,
    ::testing::Values(
        Malformed{"another dialect's fixed field", "dd", kHttp, "/Go", "0|0|8001|pw1|"},
        Malformed{"a field too many", "dd", kHttp, "/Go", "1|cu1209|3|61230|1|4||8001|pw1|"},
        Malformed{"a field too few", "hs", kHttp, "/Go", "1|cu1209|3|61230|1|4|8001|pw1"},
        Malformed{"the fixed fields hold over TCP too", "hs", kTcp, "", "0|2|8001|pw1|"},
        Malformed{"own layout under the shared path", "sq", kHttp, "/Go", "0|0|8001|pw1|"},
        Malformed{"transfer under the servlet path", "sq", kHttp, "/mey/GoServlet", "401|ACC|APW|"},
        Malformed{"login without its version tag", "xh", kHttp, "/Go", "0|2|ACC|APW|"},
        Malformed{"an operation the gateway lacks", "xhzc", kHttp, "/Go", "16|ACC|APW|"},
        Malformed{"close fields that disagree", "jw", kHttp, "/Go", "1|99ag|2|35|2|2|1|81|3|35|0|8100|"},
        Malformed{"close price that differs", "jw", kHttp, "/Go", "1|99ag|2|35|2|2|1|81|2|36|0|8100|"},
        Malformed{"two users in one order", "jw", kHttp, "/Go", "1|99ag|2|35|1|1||81|||0|8200|"},
        Malformed{"code without its prefix", "jw", kHttp, "/Go", "1|ag|2|35|1|1||81|||0|8100|"},
        Malformed{"newest login without its tag", "zss4", kTcp, "", "0|2|8001|pw1|"},
        Malformed{"older login with the newest tag", "zss2", kTcp, "", "0|2|8001|pw1|ZSSV2.0"},
        Malformed{"funds with a final bar", "zss", kHttp, "/Go", "14|8001|pw1|"},
        Malformed{"unknown operation", "jsd", kHttp, "/Go", "99|ACC|APW|"},
        Malformed{"empty text", "jsd", kTcp, "", ""}),
    [](const auto& info) {
        // The index keeps the names unique where a type occurs more than once. The description
        // cannot be used, because test names may not hold spaces or apostrophes.
        std::string name = std::to_string(info.index) + "_" + info.param.type;
        return name;
    });

TEST(DeskNumbers, ReadOnlyPlainDecimalsAndWholeLots) {
    // An empty optional means that the text must be refused.
    struct Case {
        const char* text;
        std::optional<DeskFixed> value;
    };
    // Values are whole numbers of ten-thousandths: 3525.5 becomes 35,255,000 and 0.0001 becomes 1.
    // A fifth decimal, as in 1.23456, does not fit and is refused, not rounded. Signs, exponents
    // and a missing digit on either side of the point are refused too.
    for (const Case& c : {Case{"61230", 61230 * kDeskScale}, Case{"3525.5", 35255 * kDeskScale / 10},
                          Case{"0.0001", 1}, Case{"1.23456", std::nullopt}, Case{"-5", std::nullopt},
                          Case{"5.", std::nullopt}, Case{".5", std::nullopt}, Case{"1e3", std::nullopt},
                          Case{"", std::nullopt}, Case{"99999999999999", std::nullopt}})
        EXPECT_EQ(DeskNumber::parseDecimal(c.text), c.value) << c.text;
    EXPECT_EQ(DeskNumber::parseLots("3"), 3);
    // Lots must be whole and at least 1, and there is an upper limit, which 10000000 exceeds.
    for (const char* bad : {"0", "-1", "1.5", "", "10000000"}) EXPECT_EQ(DeskNumber::parseLots(bad), std::nullopt) << bad;
    // Digits beyond the requested places are cut off, not rounded: -1234.5678 gives -1234.56 and
    // not -1234.57.
    EXPECT_EQ(DeskNumber::format(-12345678, 2), "-1234.56");
    EXPECT_EQ(DeskNumber::format(26504000, 1), "2650.4");
}

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

// An account name that reaches the desk percent-decoded over HTTP can hold the characters
// that end a cell, a row or a record line; echoed, they are blanked.
TEST(BrokerDeskEchoes, AccountNamesCannotBreakARowOrARecord) {
    test::DeskSession session("hs", BrokerTransport::Http);
    // Holds the cell separator and both line-end characters. A bar is left out, as it would split
    // the request itself into other fields.
    const std::string user = "8;0\r\n1";
    session.desk().addAccount(AccountSetup{user, "pw"});
    BrokerDesk& desk = session.desk();
    ASSERT_EQ(desk.answer({BrokerTransport::Http, "/Go", "0|0|" + user + "|pw|"}).text, "登录成功");
    // The limit of 61300 is above the last price, so the order fills at once and the name is
    // written into two records, the acceptance and the fill.
    desk.answer({BrokerTransport::Http, "/Go", "1|cu1209|1|61300|1|1||" + user + "|pw"});

    const std::string funds = desk.answer({BrokerTransport::Http, "/Go", "14|" + user + "|pw|"}).text;
    const TradeReplyTable table = RequestTrade::readTableRaw(funds);
    ASSERT_EQ(table.size(), 2u) << funds;
    // A semicolon left in the name would give this row one cell more than the row above it.
    EXPECT_EQ(table[1].size(), table[0].size());
    // Each of the three characters becomes one space, so the length is kept and the carriage
    // return and line feed leave two spaces before the 1.
    EXPECT_EQ(table[1][0], "8 0  1");

    const auto records = session.records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        // The count holds only if the name has stayed within one cell of the record.
        EXPECT_EQ(record.size(), 11u);
        EXPECT_EQ(record.back().find_first_of("\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace nuvela
