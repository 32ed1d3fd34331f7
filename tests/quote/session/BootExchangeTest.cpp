// The boot exchange: the request's bytes, the reading of the answer, the server choice and
// the account's end date.
#include "SessionTestSupport.h"

#include "platform/Timing.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Context.h"
#include "quote/session/RequestLogin_boot.h"
#include "quote/session/RequestLogin_server.h"
#include "quote/session/ServerInformation.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"

#include <gtest/gtest.h>

namespace nuvela::sessiontest {
namespace {

// Checks the boot logon from both ends. The request goes over loopback to a scripted server, and
// the recorded bytes are compared with a layout that the put helpers build independently. Answers
// are instead fed from memory through readAnswer, which runs receiveContext on a fresh
// RequestLogin_boot and returns it for inspection. An answer is first classified, and its server
// list and user info count only when it was parsed. The server choice and the account's end date
// are then worked out from that parsed configuration.
void putLittleEndian(Bytes& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A fixed-width text field: the text and zeros, or all zeros when it does not fit.
void putText(Bytes& out, const std::string& text, std::size_t width) {
    // The comparison is strict because one byte must remain for the closing zero: 19 characters
    // fit in a width of 20, but 20 do not. Text that is too long is dropped whole and not cut.
    const std::string kept = text.size() < width ? text : std::string();
    out.insert(out.end(), kept.begin(), kept.end());
    out.insert(out.end(), width - kept.size(), 0);
}

// The request laid out field by field from the protocol's table.
Bytes expectedBootRequest(const std::string& user) {
    // Each length includes its own eight-byte header. The user block is 8 + 4 * 20 + 1 = 89, the
    // client block 8 + 5 = 13 and the machine block 8 + 51 = 59. With the outer eight bytes that
    // makes 169.
    Bytes b;
    b.push_back('N');
    b.push_back('V');
    putLittleEndian(b, 0, 2);
    putLittleEndian(b, 169, 4);
    putLittleEndian(b, 1001, 2);  // user block
    putLittleEndian(b, 0, 2);
    putLittleEndian(b, 89, 4);
    putText(b, user, 20);
    putText(b, kPassword, 20);
    putText(b, kCompany, 20);
    putText(b, "", 20);  // group
    b.push_back(0);
    putLittleEndian(b, 1005, 2);  // client block
    putLittleEndian(b, 0, 2);
    putLittleEndian(b, 13, 4);
    b.push_back(1);
    putLittleEndian(b, 3, 2);
    putLittleEndian(b, 0x2956, 2);  // 20261206 cut to 16 bits
    putLittleEndian(b, 1006, 2);    // machine block
    putLittleEndian(b, 0, 2);
    putLittleEndian(b, 59, 4);
    // The digest must be shorter than 51 characters, or putText would leave the expected field
    // empty.
    putText(b, kMacDigest, 51);
    return b;
}

// Keeps the name given to the account apart from the name expected in the frame, since a name that
// does not fit is sent as an empty field. The case name becomes part of the test name, so it must
// be unique and limited to letters, digits and underscores.
struct RequestCase {
    std::string name;
    std::string user;
    std::string userOnWire;
};

// Makes GoogleTest show the case name in its messages instead of a dump of the object's bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Joins the session fixture, which supplies the scripted boot server, with the parameter that
// supplies the user names.
class BootRequestTest : public SessionTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(BootRequestTest, IsByteExactOverLoopback) {
    // The script has to be set before the logon starts. It answers with a text that reports
    // failure, so the logon returns -1 although the request itself is correct.
    boot.setScript(BootScript::answering(BootAnswer::withConfig("<config>登录失败</config>").encode()));
    auto listener = std::make_shared<RecordingListener>();
    auto client = quoteClient(listener);
    // Replaces the user before the logon, because the request is built from the account during it.
    client->getAccount()->set_user(GetParam().user);

    EXPECT_EQ(bootLogOn(client, *listener), -1);
    // front() needs at least one record, so the test waits until the server has one and stops if
    // none arrives.
    ASSERT_TRUE(boot.waitForRequests(1));
    const BootRequestRecord request = boot.requests().front();
    ASSERT_EQ(request.bytes.size(), 169u);
    EXPECT_EQ(request.bytes, expectedBootRequest(GetParam().userOnWire));
    EXPECT_EQ(request.user, GetParam().userOnWire);
    // 20261206 - 309 * 65536 = 10582 = 0x2956, so the date on the wire is only the low half of the
    // full number.
    EXPECT_EQ(request.date, 0x2956);
}

INSTANTIATE_TEST_SUITE_P(Session, BootRequestTest,
                         ::testing::Values(RequestCase{"ShortUser", kUser, kUser},
                                           // A name that needs all 20 bytes does not fit: the field stays empty.
                                           RequestCase{"TwentyByteUser", "abcdefghijklmnopqrst", ""}),
                         [](const auto& info) { return info.param.name; });

// Reads an answer from memory the way the boot logon reads it from the socket.
std::shared_ptr<RequestLogin_boot> readAnswer(const Bytes& answer) {
    // The context ties the two together: receiveContext takes the bytes from its reader and leaves
    // the results in the boot request. No socket is involved, so the end of the given bytes acts
    // as the end of the connection.
    auto boot = std::make_shared<RequestLogin_boot>();
    auto context = std::make_shared<Vesk3Context>();
    context->set_request(boot);
    context->set_reader(std::make_shared<Vesk3Reader>(Vesk3StreamBuffer::inputBufferWithData(answer)));
    boot->receiveContext(context);
    return boot;
}

using Answer = RequestLogin_boot::Answer;

// The bytes come from a function, so each answer is built when its test runs and not while the
// cases are being registered.
struct AnswerCase {
    std::string name;
    std::function<Bytes()> bytes;
    Answer expected;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class BootAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// The cases with a wrong header field start from this answer and change that one field, so a
// rejection can be traced to it.
BootAnswer goodAnswer() {
    return BootAnswer::withConfig(BootConfigXml().addServer("10.1.1.1", 9001, "0100", "R").text());
}

TEST_P(BootAnswerTest, IsJudgedBeforeAnythingIsParsed) {
    const auto boot = readAnswer(GetParam().bytes());
    EXPECT_EQ(boot->answer(), GetParam().expected);
    // A rejected answer must leave nothing behind. The failure-text case contains a well-formed
    // server entry, and even that one must not reach the list.
    if (GetParam().expected != Answer::Parsed) {
        EXPECT_TRUE(boot->_serverList().empty());
        EXPECT_EQ(boot->userInfo(), nullptr);
    }
}

// Malformed means the bytes arrived but break the format; TransportFailure means the announced
// bytes could not be read or were too many. Cutting five bytes after encoding leaves the announced
// length too large, so the read runs out. In the GB 18030 case, 0x81 opens a multi-byte character
// and 0x20 cannot continue it.
INSTANTIATE_TEST_SUITE_P(
    Session, BootAnswerTest,
    ::testing::Values(
        AnswerCase{"Good", [] { return goodAnswer().encode(); }, Answer::Parsed},
        AnswerCase{"FailureTextAnywhere",
                   [] { return BootAnswer::withConfig("<config><server Host=\"h\" Port=\"1\" ServerType=\"0100\"/>"
                                                      "<msg>密码校验失败</msg></config>").encode(); },
                   Answer::FailureText},
        AnswerCase{"WrongMagic", [] { auto a = goodAnswer(); a.magic = 'V' | ('N' << 8); return a.encode(); },
                   Answer::Malformed},
        AnswerCase{"ZeroTotalLength", [] { auto a = goodAnswer(); a.totalLength = 0; return a.encode(); },
                   Answer::Malformed},
        AnswerCase{"WrongBlockId", [] { auto a = goodAnswer(); a.blockId = 1003; return a.encode(); },
                   Answer::Malformed},
        AnswerCase{"ZeroBlockLength", [] { auto a = goodAnswer(); a.blockLength = 0; return a.encode(); },
                   Answer::Malformed},
        AnswerCase{"BlockWithoutText", [] { return BootAnswer::withRawText({}).encode(); }, Answer::Malformed},
        AnswerCase{"TextOfZeros", [] { return BootAnswer::withRawText(Bytes(16, 0)).encode(); }, Answer::Malformed},
        AnswerCase{"NotGb18030", [] { return BootAnswer::withRawText({'<', 'a', 0x81, 0x20, '/', '>'}).encode(); },
                   Answer::Malformed},
        // Over the cap nothing of the block is read, however much would follow.
        AnswerCase{"BlockOverTheCap",
                   [] { auto a = goodAnswer(); a.blockLength = int32_t((1 << 20) + 9); return a.encode(); },
                   Answer::TransportFailure},
        AnswerCase{"TextCutShort",
                   [] { auto b = goodAnswer().encode(); b.resize(b.size() - 5); return b; },
                   Answer::TransportFailure},
        AnswerCase{"NothingAtAll", [] { return Bytes{}; }, Answer::TransportFailure}),
    [](const auto& info) { return info.param.name; });

// Element names match in any case and at any depth, while attribute names must match exactly. The
// third server writes host in lower case, so it is still listed but with an empty host.
TEST(BootConfigurationTest, ListsServersInOrderAndKeepsTheUserInfo) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Config>"
        "<SERVER Host=\"10.0.0.1\" Port=\"9001\" ServerType=\"1000\" RegCode=\"A\"/>"
        "<group><Server Host=\"10.0.0.2\" Port=\"9002x\" ServerType=\"0111\" RegCode=\"B\"/></group>"
        "<server host=\"lower-case attribute names are not ours\" Port=\"9003\"/>"
        "<UserInfo OperEndTime=\"20270101\" GSInfo=\"总部\" PVLimit=\"3\" AuthJys_EndTime=\"20261231\" Other=\"x\"/>"
        "</Config>";
    const auto boot = readAnswer(BootAnswer::withConfig(xml).encode());
    ASSERT_EQ(boot->answer(), Answer::Parsed);
    const auto& servers = boot->_serverList();
    // The entries are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0]->_host(), "10.0.0.1");
    EXPECT_EQ(servers[0]->_port(), 9001);
    EXPECT_EQ(servers[0]->_serverType(), "1000");
    EXPECT_EQ(servers[0]->_regCode(), "A");
    EXPECT_EQ(servers[1]->_port(), 9002);  // the leading digits
    EXPECT_EQ(servers[2]->_host(), "");
    // The first server has type 1000, whose second flag is 0. The second has 0111, so it is chosen
    // although it is nested inside a group.
    EXPECT_EQ(boot->chooseQuoteServer(), servers[1]);

    const auto info = boot->userInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->operEndTime(), "20270101");
    // The two characters are six bytes in UTF-8 and so eight in Base64, with no padding needed for
    // this length. The answer itself travels in GB 18030, so the text is converted before it is
    // encoded.
    EXPECT_EQ(info->gSInfo(), "5oC76YOo");  // padded Base64 of the UTF-8 bytes
    EXPECT_EQ(info->pVLimit(), "3");
    EXPECT_EQ(info->authJys_EndTime(), "20261231");
    // A missing user attribute is reported as no value, unlike a missing host, which reads as an
    // empty string.
    EXPECT_EQ(info->authNews(), std::nullopt);
    EXPECT_EQ(info->userPhone(), std::nullopt);
}

// Broken XML does not make the answer malformed: it still counts as parsed, and the servers read
// before the error remain usable.
TEST(BootConfigurationTest, AParseErrorKeepsWhatCameBeforeIt) {
    const std::string xml = "<config><server Host=\"a\" Port=\"1\" ServerType=\"0100\" RegCode=\"first\"/>"
                            "<server Host=\"b\" Port=\"2\" <<< </config>";
    const auto boot = readAnswer(BootAnswer::withConfig(xml).encode());
    ASSERT_EQ(boot->answer(), Answer::Parsed);
    // Asks for at least one entry, because it does not matter here whether the broken second
    // element is listed too.
    ASSERT_GE(boot->_serverList().size(), 1u);
    EXPECT_EQ(boot->_serverList().front()->_regCode(), "first");
}

// The position in types is also the position in the configuration, so chosen refers to the order
// in which the servers are listed.
struct ChoiceCase {
    std::string name;
    std::vector<std::string> types;
    int chosen;  // index, or -1 for none
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ServerChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ServerChoiceTest, TakesTheFirstFourFlagTypeWithTheSecondFlagSet) {
    // All servers share one host and port, so the registration code, R plus the index, is what
    // tells them apart afterwards.
    BootConfigXml config;
    for (std::size_t i = 0; i < GetParam().types.size(); ++i)
        config.addServer("h", 1, GetParam().types[i], "R" + std::to_string(i));
    const auto boot = readAnswer(BootAnswer::withConfig(config.text()).encode());
    const auto chosen = boot->chooseQuoteServer();
    // When no type qualifies the result is null, and there is no fallback to the first server. An
    // empty list ends the same way.
    if (GetParam().chosen < 0) {
        EXPECT_EQ(chosen, nullptr);
    } else {
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->_regCode(), "R" + std::to_string(GetParam().chosen));
    }
}

// A type qualifies when it has exactly four characters and the second is 1. In the first case all
// three qualify and the first wins. 11 is too short, whereas x1yz passes because its other
// characters are not examined.
INSTANTIATE_TEST_SUITE_P(Session, ServerChoiceTest,
                         ::testing::Values(ChoiceCase{"FirstOfThree", {"0100", "0111", "1100"}, 0},
                                           ChoiceCase{"SecondFlagUnset", {"1000", "0111"}, 1},
                                           ChoiceCase{"WrongLengthOrFlag", {"01", "01000", "1000", "0010", ""}, -1},
                                           ChoiceCase{"AnyOtherFlags", {"11", "x1yz"}, 1},
                                           ChoiceCase{"EmptyList", {}, -1}),
                         [](const auto& info) { return info.param.name; });

struct EndCase {
    std::string name;
    std::optional<std::string> operEndTime;
    bool ended;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AccountEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(AccountEndTest, EndsOnlyAfterItsLastDay) {
    std::map<std::string, std::string> info;
    // Without a value the key is left out altogether, so the missing case differs from one with an
    // empty date.
    if (GetParam().operEndTime) info["OperEndTime"] = *GetParam().operEndTime;
    const auto boot = readAnswer(BootAnswer::withConfig(BootConfigXml().setUserInfo(info).text()).encode());
    // The current day is passed in, so the result does not depend on the clock of the machine.
    EXPECT_EQ(boot->hasAccountEnded(kToday), GetParam().ended);
}

// The last day still counts as valid: with today at 20261206, an end of 20261205 is over and
// 20261206 is not. A missing date, 0 and text that is not a number all mean that the account has
// not ended.
INSTANTIATE_TEST_SUITE_P(Session, AccountEndTest,
                         ::testing::Values(EndCase{"Yesterday", "20261205", true}, EndCase{"Today", "20261206", false},
                                           EndCase{"NextYear", "20270101", false},
                                           EndCase{"Missing", std::nullopt, false}, EndCase{"Zero", "0", false},
                                           EndCase{"NotANumber", "soon", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nuvela::sessiontest
