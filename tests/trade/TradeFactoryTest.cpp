// Which transport and which back end a request gets: the protocol text picks the core,
// the broker type string (matched exactly) the codec.
#include "quote/Vesk3Account.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Context.h"
#include "trade/ImplTradeClientFactory.h"
#include "trade/ImplTradeClientWithHttp.h"
#include "trade/ImplTradeClientWithTcp.h"
#include "trade/TradeBrokerType.h"
#include "trade/TradeClientFactoryRegistrar.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace nuvela {
namespace {

// Links account, client and context, which is where a factory finds the protocol. Host and port
// are left out because these tests open no connection.
std::shared_ptr<Vesk3Context> contextFor(const std::string& type, const std::string& protocol) {
    auto account = std::make_shared<Vesk3Account>();
    account->set_clientType(type);
    account->set_protocol(protocol);
    auto client = Vesk3Client::newClient();
    client->set_account(account);
    auto context = std::make_shared<Vesk3Context>();
    context->set_client(client);
    return context;
}

// HTTP is the fallback: other case, a trailing space and an empty protocol all lead to it. The
// broker type stays jsd throughout, so the codec must be the same on both transports.
TEST(TradeClientFactories, OnlyTheExactProtocolTcpGivesTheLineTransport) {
    const std::pair<const char*, bool> cases[] = {{"tcp", true}, {"TCP", false}, {"http", false}, {"", false}, {"tcp ", false}};
    for (const auto& [protocol, tcp] : cases) {
        const auto context = contextFor("jsd", protocol);
        const auto client = TradeClientFactoryRegistrar::getInstance().getFactoryByName("jsd")->newClient(context);
        ASSERT_TRUE(client);
        EXPECT_EQ(dynamic_cast<ImplTradeClientWithTcp*>(client.get()) != nullptr, tcp) << "\"" << protocol << "\"";
        EXPECT_EQ(dynamic_cast<ImplTradeClientWithHttp*>(client.get()) != nullptr, !tcp) << "\"" << protocol << "\"";
        EXPECT_TRUE(dynamic_cast<ImplTradeClientForJsdCodec*>(client->mCodec()));
    }
}

TEST(TradeClientFactories, EveryTypeGetsItsBrokersCodecAndOthersNone) {
    auto& registrar = TradeClientFactoryRegistrar::getInstance();
    for (const std::string& type : TradeBrokerType::names()) {
        const auto factory = registrar.getFactoryByName(type);
        ASSERT_TRUE(factory) << type;
        const auto client = factory->newClient(contextFor(type, "http"));
        ASSERT_TRUE(client && client->mCodec()) << type;
        const auto expected = TradeBrokerType::newCodec(type);
        // The pointers are dereferenced so that typeid compares the actual codec classes; on the
        // pointers themselves it would see only their declared types.
        EXPECT_EQ(typeid(*client->mCodec()), typeid(*expected)) << type;
    }
    // Names are neither trimmed nor folded to one case, and an unknown one gives null, not a
    // default factory.
    for (const char* unknown : {"JSD", "Zss2", "", "hs "}) EXPECT_FALSE(registrar.getFactoryByName(unknown)) << unknown;
}

TEST(TradeClientFactories, ARegistrationReplacesTheEarlierOne) {
    // A registrar of its own, because replacing hs in the shared instance would change what other
    // tests get. It has to be filled before jw can be looked up.
    TradeClientFactoryRegistrar registrar;
    TradeClientFactoryRegistrar::registerFactoriesTo(registrar);
    const auto jw = registrar.getFactoryByName("jw");
    registrar.registerFactoryForName("hs", jw);
    EXPECT_EQ(registrar.getFactoryByName("hs"), jw);
    EXPECT_NE(registrar.getFactoryByName("zss2"), registrar.getFactoryByName("zss3")) << "a factory object per type";
}

// Of the ten bytes 0 to 9, the leading 012 and the trailing 9 go, which leaves 345678. Four bytes
// are used up exactly, and anything shorter gives empty text as well, so the length must not be
// reduced by four without a check.
TEST(HttpStatements, LoseThreeLeadingBytesAndOneTrailingByte) {
    EXPECT_EQ(ImplTradeClientWithHttp::statementOfBody("0123456789"), "345678");
    EXPECT_EQ(ImplTradeClientWithHttp::statementOfBody("0123"), "");
    EXPECT_EQ(ImplTradeClientWithHttp::statementOfBody("012"), "");
    EXPECT_EQ(ImplTradeClientWithHttp::statementOfBody(""), "");
}

}  // namespace
}  // namespace nuvela
