// The frames the client writes, byte for byte, and how long code lists are cut into
// frames of at most 255 codes.
#include "MessageFrames.h"
#include "quote/TQuoteSyncTime.h"
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "quote/Vesk3Keys.h"
#include "quote/Vesk3RequestBuffer.h"
#include "quote/messages/TCodeTableReq.h"
#include "quote/messages/TQuoteFixFileReq.h"
#include "quote/messages/TQuoteHisEx.h"
#include "quote/messages/TQuoteHisV3.h"
#include "quote/messages/TQuoteReqPriceTable.h"
#include "quote/messages/TQuoteSetCodeV3.h"
#include "quote/messages/TQuoteUserLogoutV3.h"
#include "quote/messages/TWebNeedCheckUser.h"
#include "support/FrameReader.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace nuvela {
namespace {

using H = MessageFrames;

// Compares the bytes that H::sent produces for a request with frames put together from hex text,
// padded text fields and runs of zeros. In each of these frames the first four bytes hold the
// total length minus ten, little-endian, and the body starts after 13 bytes. Requests that need
// account data get a client from clientWith. For long code lists, framesFor sends the request and
// then empties the client's request buffer, because the remaining codes are queued there as
// further requests. Subscriptions also depend on the master context, which stands for the current
// connection.
Bytes zeros(std::size_t n) { return Bytes(n, 0); }

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Pads the text with zeros to a fixed width. The text must not be longer than the width, because
// resize would silently cut it.
Bytes ascii(const std::string& text, std::size_t width) {
    Bytes field(text.begin(), text.end());
    field.resize(width, 0);
    return field;
}

// The company is the same for each client made here. It matters only to the logout frame, which
// carries it in front of the user name.
std::shared_ptr<Vesk3Client> clientWith(const std::string& user, const std::string& password) {
    auto client = Vesk3Client::newClient();
    auto account = std::make_shared<Vesk3Account>();
    account->set_user(user);
    account->set_password(password);
    account->set_company("NV");
    client->set_account(account);
    return client;
}

// The body is a count byte and two bytes per code, low byte first, so 300 = 0x012C goes out as 2C
// 01. The length is 8: three header bytes after the tenth, the count, and four bytes of codes.
TEST(RequestEncodingTest, SnapshotOfCodes5And300) {
    auto request = std::make_shared<TQuoteReqPriceTable>();
    request->addCode(5);
    request->addCode(300);
    EXPECT_EQ(H::sent(request), H::hex("08 00 00 00 10 00 00 00 00 00 7B 00 00  02 05 00 2C 01"));
}

// A request with no codes at all still writes a frame with a count of zero. That differs from a
// list whose codes were all sent before, which writes nothing.
TEST(RequestEncodingTest, SubscriptionWithoutCodesIsOneZeroByte) {
    EXPECT_EQ(H::sent(std::make_shared<TQuoteSetCodeV3>()), H::hex("04 00 00 00 00 00 00 00 00 00 D1 00 00  00"));
}

TEST(RequestEncodingTest, CodeTableOfFutureTableVersion7) {
    auto request = std::make_shared<TCodeTableReq>();
    request->set_req_fileName("FutureTable.dat");
    request->set_req_version(7);
    const Bytes frame = H::sent(request);
    // 13 header bytes, one zero byte, 30 for the name and four for the version make 48, and 48 -
    // 10 = 38 is the 0x26 at the start.
    EXPECT_EQ(frame.size(), 48u);
    EXPECT_EQ(frame, join({H::hex("26 00 00 00 10 00 00 00 00 00 6B 00 00  00"), ascii("FutureTable.dat", 30),
                           H::hex("07 00 00 00")}));
}

// The date has a fixed place of eight bytes after the end index, filled with zeros when unset.
// Setting it changes those bytes but not the length, so both frames share one header: 77 - 10 = 67
// = 0x43.
TEST(RequestEncodingTest, HistoryWithAndWithoutDate) {
    auto request = std::make_shared<TQuoteHisV3>();
    request->set_codeIndex(5);
    request->set_hisKind(4);
    request->set_beginIndex(-1);
    request->set_endIndex(100);
    const Bytes header = H::hex("43 00 00 00 10 00 00 00 00 00 6E 00 00");
    const Bytes fields = H::hex("05 00  04  FF FF FF FF  64 00 00 00");
    EXPECT_EQ(H::sent(request), join({header, fields, zeros(8), zeros(4), zeros(41)}));

    request->set_reqDate(TDateTime(25570.5));
    // Sends the same request object a second time, so the first send must not have altered its
    // fields. 25570.5 goes out as a little-endian double.
    const Bytes dated = H::sent(request);
    EXPECT_EQ(dated.size(), 77u);
    EXPECT_EQ(dated, join({header, fields, H::hex("00 00 00 00 A0 F8 D8 40"), zeros(4), zeros(41)}));
    EXPECT_TRUE(request->isHistoryRequest());
}

// The body is eight zero bytes in place of a time, which gives the length 3 + 8 = 0x0B.
TEST(RequestEncodingTest, TimeSyncKeepAlive) {
    EXPECT_EQ(H::sent(std::make_shared<TQuoteSyncTime>()),
              H::hex("0B 00 00 00 00 00 00 00 00 00 78 00 00  00 00 00 00 00 00 00 00"));
}

TEST(RequestEncodingTest, UserCheckCarriesTheAccount) {
    const auto client = clientWith("alice", "secret");
    auto request = std::make_shared<TWebNeedCheckUser>();
    const Bytes frame = H::sent(request, client);
    // After the header come 21 zero bytes, the user name in 21 and the password in 17, then 15
    // more zeros. That is 87 bytes in all, and 87 - 10 = 77 = 0x4D.
    EXPECT_EQ(frame, join({H::hex("4D 00 00 00 00 00 00 00 00 00 CD 00 00"), zeros(21), ascii("alice", 21),
                           ascii("secret", 17), zeros(1 + 12 + 2)}));
    EXPECT_EQ(request->getPropertyByName(Vesk3Keys::engine()), "short-conn-2");
    // Sending alone leaves the token and result code at -1; they get real values when a reply is
    // read.
    EXPECT_EQ(request->_token(), -1);
    EXPECT_EQ(request->_resCode(), -1);

    // A password that needs 17 bytes or more does not fit its field: all zeros.
    const Bytes longPassword = H::sent(std::make_shared<TWebNeedCheckUser>(), clientWith("alice", std::string(17, 'p')));
    // The password field starts at 13 + 21 + 21 = 55 and ends before 72.
    EXPECT_EQ(Bytes(longPassword.begin() + 55, longPassword.begin() + 72), zeros(17));
}

// The order is kind, two bytes, the ten-byte code, base price, token, 20 bytes of auth and then
// the condition. The condition has 52 characters and its field 56 bytes, so the frame is 13 + 41 +
// 56 = 110 bytes long.
TEST(RequestEncodingTest, NewsListRequestWithItsParts) {
    auto request = std::make_shared<TQuoteHisEx>();
    _tQuoteAlias2 category;
    category.mar = 3;
    request->set_code(TQuoteAlias2(category));
    request->set_hisKind(10);
    request->set_condition("reqkind=his,reqoffset=10000001-10000351,klinetimes=1");
    const Bytes header = H::hex("64 00 00 00 10 00 00 00 00 00 93 00 00");
    const Bytes kindAndCode = H::hex("0A  00 00  03 00 00 00 00 00 00 00 00 00");
    const Bytes condition = ascii("reqkind=his,reqoffset=10000001-10000351,klinetimes=1", 56);
    EXPECT_EQ(H::sent(request), join({header, kindAndCode, zeros(4 + 4), zeros(20), condition}));

    // Without a code or auth the parts are still there, zero-filled: one layout always.
    auto bare = std::make_shared<TQuoteHisEx>();
    bare->set_hisKind(10);
    bare->set_condition("reqkind=his,reqoffset=10000001-10000351,klinetimes=1");
    EXPECT_EQ(H::sent(bare).size(), 110u);

    // Fills the parts that the first request left at zero. The distinct bytes of 0x01020304 show
    // the byte order, and the negative token shows that its sign survives as FE FF FF FF.
    auto full = std::make_shared<TQuoteHisEx>();
    full->set_basePrice(0x01020304);
    full->set_token(-2);
    full->set_auth(Vesk2Auth(_tVesk2Auth{{1, 2, 3, 4, -1}}));
    full->set_condition("a=1");
    EXPECT_EQ(H::sent(full), join({H::hex("33 00 00 00 10 00 00 00 00 00 93 00 00  00 00 00"), zeros(10),
                                   H::hex("04 03 02 01  FE FF FF FF"),
                                   H::hex("01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 FF FF FF FF"),
                                   ascii("a=1", 7)}));
}

// The field is sized by characters, but the text is written in bytes. Four of the five characters
// take two bytes each, which uses up all four spare bytes and leaves no room for the final zero.
// Plain ASCII text does not run into this.
TEST(RequestEncodingTest, NewsConditionFieldIsItsCharacterCountPlusFour) {
    auto request = std::make_shared<TQuoteHisEx>();
    // Five characters, nine bytes in GB 18030: the 9-byte field cannot hold them with the
    // terminating zero, so it goes out as zeros.
    request->set_condition("\xE7\xB1\xBB\xE5\x88\xAB=\xE6\x96\xB0\xE9\x97\xBB");
    const Bytes frame = H::sent(request);
    // 13 bytes of header, 41 for the fixed parts, and 5 + 4 for the condition.
    ASSERT_EQ(frame.size(), 13u + 41u + 9u);
    EXPECT_EQ(Bytes(frame.end() - 9, frame.end()), zeros(9));
}

TEST(RequestEncodingTest, FileRequestAndLogout) {
    auto file = std::make_shared<TQuoteFixFileReq>();
    file->set_req_fileName("news.txt");
    EXPECT_EQ(H::sent(file), join({H::hex("04 01 00 00 10 00 00 00 00 00 D8 00 00  00"), ascii("news.txt", 256)}));

    const auto client = clientWith("bob", "pw");
    auto logon = std::make_shared<Vesk3Request>();  // stands for the logon that opened the connection
    // The logout frame takes this code from the request held by the master context, so the context
    // must be in place before the logout is sent.
    logon->setPropertyValue("R-77", Vesk3Keys::regCode());
    auto master = std::make_shared<Vesk3Context>();
    master->set_request(logon);
    client->setMasterContext(master);
    const Bytes logout = H::sent(std::make_shared<TQuoteUserLogoutV3>(), client);
    EXPECT_EQ(logout, join({H::hex("72 01 00 00 00 00 00 00 00 00 D7 00 00"), ascii("NV", 64), ascii("bob", 24),
                            ascii("pw", 24), ascii("R-77", 255)}));
    EXPECT_EQ(client->getMasterContext(), nullptr);  // the long connection ends
}

// Reads the count byte and then that many two-byte codes. The check that nothing remains catches a
// frame holding more codes than its count says.
std::vector<int32_t> codesOf(const Bytes& frame) {
    FrameReader reader(frame);
    std::vector<int32_t> codes(reader.readByte());
    for (auto& code : codes) code = static_cast<int32_t>(reader.readWord());
    EXPECT_EQ(reader.remaining(), 0u);
    return codes;
}

// Gives count consecutive codes, so range(1510, 90) runs from 1510 to 1599.
std::vector<int32_t> range(int32_t first, int32_t count) {
    std::vector<int32_t> codes(static_cast<std::size_t>(count));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

// Every frame the client would send for the request: the request's own, then those of
// the requests it queued for the rest.
template <class Request>
std::vector<Bytes> framesFor(const std::shared_ptr<Request>& request, const std::shared_ptr<Vesk3Client>& client) {
    std::vector<Bytes> frames{H::sent(request, client)};
    // The loop runs until pop returns null. Sending a queued request may queue another one, and
    // the loop picks that up as well.
    while (auto next = client->getRequestBuffer().pop()) {
        EXPECT_TRUE(std::dynamic_pointer_cast<Request>(next));
        frames.push_back(H::sent(next, client));
    }
    return frames;
}

// 600 codes split into 255, 255 and 90, which start at 1000, 1255 and 1510. The limit comes from
// the count being a single byte.
TEST(RequestEncodingTest, MoreThan255CodesGoOutInFramesOfAtMost255) {
    const auto client = Vesk3Client::newClient();
    auto snapshot = std::make_shared<TQuoteReqPriceTable>();
    for (const int32_t code : range(1000, 600)) snapshot->addCode(code);
    const auto frames = framesFor(snapshot, client);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(codesOf(frames[0]), range(1000, 255));
    EXPECT_EQ(codesOf(frames[1]), range(1255, 255));
    EXPECT_EQ(codesOf(frames[2]), range(1510, 90));

    // Exactly 255 codes fill one frame, and no empty second frame may follow.
    auto exactly = std::make_shared<TQuoteReqPriceTable>();
    for (const int32_t code : range(0, 255)) exactly->addCode(code);
    EXPECT_EQ(framesFor(exactly, client).size(), 1u);
}

// The codes already sent are remembered for as long as the master context stays the same. After 1,
// 2, 3 the list 2, 3, 4, 4 sends just 4, which also shows that a code repeated within one request
// goes out once.
TEST(RequestEncodingTest, SubscriptionSendsEachProductOncePerConnection) {
    const auto client = Vesk3Client::newClient();
    client->setMasterContext(std::make_shared<Vesk3Context>());
    auto subscribe = [&client](std::vector<int32_t> codes) {
        auto request = std::make_shared<TQuoteSetCodeV3>();
        for (const int32_t code : codes) request->addCode(code);
        return framesFor(request, client);
    };
    EXPECT_EQ(codesOf(subscribe({1, 2, 3}).at(0)), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(codesOf(subscribe({2, 3, 4, 4}).at(0)), (std::vector<int32_t>{4}));
    // framesFor records the result of the first send even when it is empty, so the outcome is one
    // empty entry and not an empty list.
    EXPECT_EQ(subscribe({1, 4}), std::vector<Bytes>{Bytes()});  // nothing new: nothing written

    // None of the codes 100 to 399 were sent before, so all 300 count towards the split: 255 and
    // then 45, starting at 355.
    const auto many = subscribe(range(100, 300));
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(codesOf(many[0]), range(100, 255));
    EXPECT_EQ(codesOf(many[1]), range(355, 45));

    // Codes 1 and 4 were both sent on the earlier context, so seeing them again proves that the
    // memory does not carry over.
    client->setMasterContext(std::make_shared<Vesk3Context>());  // a new connection starts afresh
    EXPECT_EQ(codesOf(subscribe({1, 4}).at(0)), (std::vector<int32_t>{1, 4}));
}

}  // namespace
}  // namespace nuvela
