/*
 * Checks which trade values outlive a TradeData object, what a login sets and clears, and which
 * calendar date is given to brokers. Values given to importWithObject are saved in the user
 * defaults at once, while those given to setObject stay in memory. A restart is imitated by
 * reloading UserDefaults and then building a new TradeData, which reads the stored map.
 * UserDefaults is one object for the whole process, so each test that builds a TradeData has a
 * sandbox in place first.
 */
#include "TradeValueProbe.h"
#include "UserDefaultsSandbox.h"
#include "platform/UserDefaults.h"
#include "trade/THDataManager.h"
#include "trade/TradeData.h"
#include "trade/TradeDateFormat.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace nuvela {
namespace {

using test::numberAt;
using test::textAt;

TradeSite site(const char* name, const char* type) { return TradeSite(name, "127.0.0.1", "7001", type, "http"); }

// Goes field by field, so a field added to TradeSite has to be added here too, or its loss in
// storage would go unnoticed.
bool sameSite(const TradeSite& a, const TradeSite& b) {
    return a.name() == b.name() && a.ip() == b.ip() && a.port() == b.port() && a.type() == b.type() &&
           a.protocol() == b.protocol();
}

class TradeDataDictionary : public ::testing::Test {
protected:
    // Reads the file itself and not UserDefaults, to see what really reached the disk. A file that
    // cannot be opened gives empty text.
    std::string defaultsText() const {
        std::ifstream in(sandbox_.defaultsFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // As a fixture member it is built before the test body and destroyed after it, so it outlasts
    // the TradeData objects local to a test.
    test::UserDefaultsSandbox sandbox_;
};

TEST_F(TradeDataDictionary, TheFourKeysSurviveANewTradeState) {
    {
        TradeData state;
        // Zero is stored on purpose: it must come back as a number and not be taken for a missing
        // key.
        state.importWithObject(int64_t{0}, TradeData::kUserSave);
        state.importWithObject(std::string("8001"), TradeData::kUserAccount);
        state.importWithObject(site("主站", "zss4"), TradeData::kUserTradeSite);
        state.importWithObject(std::vector<TradeSite>{site("A", "hs"), site("B", "jw")}, TradeData::kUserServer);
    }
    UserDefaults::getInstance().reload();  // as at the next start
    TradeData restarted;
    EXPECT_EQ(numberAt(restarted.exportWithObjectForKey(TradeData::kUserSave)), int64_t{0});
    EXPECT_EQ(textAt(restarted.exportWithObjectForKey(TradeData::kUserAccount)), "8001");
    const auto stored = restarted.exportWithObjectForKey(TradeData::kUserTradeSite);
    // Fatal checks, because std::get throws when the variant holds another type and the index
    // below needs two entries.
    ASSERT_TRUE(stored && std::holds_alternative<TradeSite>(*stored));
    EXPECT_TRUE(sameSite(std::get<TradeSite>(*stored), site("主站", "zss4")));
    const auto servers = restarted.exportWithObjectForKey(TradeData::kUserServer);
    ASSERT_TRUE(servers && std::holds_alternative<std::vector<TradeSite>>(*servers));
    const auto& list = std::get<std::vector<TradeSite>>(*servers);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(sameSite(list[1], site("B", "jw")));
}

TEST_F(TradeDataDictionary, RemovingAKeyStillSavesTheMap) {
    TradeData state;
    state.importWithObject(std::string("8001"), TradeData::kUserAccount);
    state.importWithObject(int64_t{1}, TradeData::kUserSave);
    // An empty optional removes the key. The removal has to be saved as well, or the reload below
    // would bring the account back.
    state.importWithObject(std::nullopt, TradeData::kUserAccount);
    EXPECT_EQ(state.exportWithObjectForKey(TradeData::kUserAccount), std::nullopt);
    UserDefaults::getInstance().reload();
    TradeData restarted;
    EXPECT_EQ(restarted.exportWithObjectForKey(TradeData::kUserAccount), std::nullopt);
    EXPECT_EQ(numberAt(restarted.exportWithObjectForKey(TradeData::kUserSave)), int64_t{1});
}

TEST_F(TradeDataDictionary, ThePasswordIsNeverWrittenToDisk) {
    TradeData state;
    state.setLogin(nullptr, "hs", "8001", "s3cr3t-pw");
    state.setObject(std::string("s3cr3t-pw"), "transient");
    // These imports write the file while the password is already held in the login and in the
    // transient map, so a leak from either would show.
    state.importWithObject(std::string("8001"), TradeData::kUserAccount);
    state.importWithObject(site("主站", "hs"), TradeData::kUserTradeSite);
    const std::string onDisk = defaultsText();
    // Proves that a save took place; without it an empty or missing file would pass the next
    // check.
    EXPECT_NE(onDisk.find("8001"), std::string::npos);
    EXPECT_EQ(onDisk.find("s3cr3t-pw"), std::string::npos);
}

TEST_F(TradeDataDictionary, TransientValuesAreGoneInANewTradeState) {
    TradeData state;
    state.setObject(std::string("cu1209"), "code");
    state.setObject(int64_t{3}, "cc");
    EXPECT_EQ(textAt(state.objectForKey("code")), "cu1209");
    state.setObject(std::nullopt, "cc");
    EXPECT_EQ(state.objectForKey("cc"), std::nullopt);
    EXPECT_EQ(state.exportWithObjectForKey("code"), std::nullopt) << "the two maps are apart";
    TradeData restarted;
    EXPECT_EQ(restarted.objectForKey("code"), std::nullopt);
}

TEST_F(TradeDataDictionary, AnUnreadableArchiveStartsEmptyAndIsReplacedAtTheNextChange) {
    // Four shapes are refused as a whole: plain text, a map without root, a root that is a number,
    // and a second key beside root. A new TradeData is built for each, since it reads the store
    // when built.
    for (const nlohmann::json& damaged :
         {nlohmann::json("text"), nlohmann::json{{"other", {{"user_account", "8001"}}}},
          nlohmann::json{{"root", 5}}, nlohmann::json{{"root", {}}, {"extra", 1}}}) {
        ASSERT_TRUE(UserDefaults::getInstance().set("dictionary", damaged));
        TradeData state;
        EXPECT_EQ(state.exportWithObjectForKey(TradeData::kUserAccount), std::nullopt) << damaged.dump();
    }
    TradeData state;
    state.importWithObject(std::string("8002"), TradeData::kUserAccount);
    UserDefaults::getInstance().reload();
    EXPECT_EQ(textAt(TradeData().exportWithObjectForKey(TradeData::kUserAccount)), "8002");
}

// Damage inside root costs just the entry concerned: the fraction and the list of bare numbers are
// dropped, and the account beside them is still read.
TEST_F(TradeDataDictionary, AnUnreadableEntryIsLeftOutAlone) {
    ASSERT_TRUE(UserDefaults::getInstance().set(
        "dictionary", nlohmann::json{{"root", {{"user_account", "8001"}, {"odd", 1.5}, {"list", {1, 2}}}}}));
    TradeData state;
    EXPECT_EQ(textAt(state.exportWithObjectForKey(TradeData::kUserAccount)), "8001");
    EXPECT_EQ(state.exportWithObjectForKey("odd"), std::nullopt);
    EXPECT_EQ(state.exportWithObjectForKey("list"), std::nullopt);
}

TEST_F(TradeDataDictionary, AStoreReadOnlyInPartSaysSoUntilItIsSaved) {
    EXPECT_TRUE(TradeData().isDictionaryReadCleanly()) << "nothing stored yet is nothing lost";
    ASSERT_TRUE(UserDefaults::getInstance().set("dictionary", nlohmann::json{{"root", {{"user_account", "8001"}}}}));
    EXPECT_TRUE(TradeData().isDictionaryReadCleanly());
    for (const nlohmann::json& damaged : {nlohmann::json{{"root", {{"user_account", "8001"}, {"odd", 1.5}}}},
                                          nlohmann::json{{"root", 5}}}) {
        ASSERT_TRUE(UserDefaults::getInstance().set("dictionary", damaged));
        TradeData state;
        EXPECT_FALSE(state.isDictionaryReadCleanly()) << damaged.dump();
        // Any import saves the map, after which the store holds what the object holds and the flag
        // turns true again.
        state.importWithObject(int64_t{1}, TradeData::kUserSave);
        EXPECT_TRUE(state.isDictionaryReadCleanly()) << "saved whole: " << damaged.dump();
    }
    {
        // Cuts the JSON off after the key so that parsing fails. The block closes the stream,
        // which flushes the text before the reload.
        std::ofstream out(sandbox_.defaultsFile(), std::ios::trunc);
        out << "{\"dictionary\": ";
    }
    UserDefaults::getInstance().reload();
    TradeData state;
    EXPECT_FALSE(state.isDictionaryReadCleanly()) << "a defaults file that does not parse";
    UserDefaults::getInstance().set("dictionary", nlohmann::json{{"root", nlohmann::json::object()}});
    // The object was built before the valid map was set, so it has to read the store again for its
    // flag to change.
    state.reloadDictionary();
    EXPECT_TRUE(state.isDictionaryReadCleanly());
}

TEST_F(TradeDataDictionary, THDataManagerSharesTheKey) {
    TradeData state;
    // Built before the account is stored, so its own map lacks the account. Both classes save
    // their whole map under one key and the last save wins, which is why the account is gone after
    // the restart.
    THDataManager manager;
    state.importWithObject(std::string("8001"), TradeData::kUserAccount);
    manager.importWithObject(std::string("x"), "th");  // saves its own map over the key
    UserDefaults::getInstance().reload();
    TradeData restarted;
    EXPECT_EQ(textAt(restarted.exportWithObjectForKey("th")), "x");
    EXPECT_EQ(restarted.exportWithObjectForKey(TradeData::kUserAccount), std::nullopt);
    EXPECT_EQ(textAt(THDataManager().exportWithObjectForKey("th")), "x");
}

TEST(TradeDataState, StartsLoggedOutAndEmpty) {
    test::UserDefaultsSandbox sandbox;
    TradeData state;
    EXPECT_FALSE(state.isLogin());
    EXPECT_FALSE(state.isTradePing());
    EXPECT_EQ(state.client(), nullptr);
    EXPECT_EQ(state.tradeUser(), "");
    EXPECT_EQ(state.clientType(), "");
    EXPECT_TRUE(state.tradeCodeTable().empty());
    state.setLogin(nullptr, "zss3", "8001", "pw");
    EXPECT_EQ(state.snapshot().clientType, "zss3");
    EXPECT_EQ(state.snapshot().tradeUser, "8001");
    EXPECT_EQ(state.tradePassword(), "pw");
}

TEST(TradeDataState, ANewLoginForgetsTheFormerBrokersTradableProducts) {
    test::UserDefaultsSandbox sandbox;
    TradeData state;
    auto market = std::make_shared<MarketV3>();
    market->setMarketName("上期所");
    state.setLogin(nullptr, "hs", "8001", "pw");
    state.setTradeCodeTable({market});
    ASSERT_EQ(state.tradeCodeTable().size(), 1u);
    // setLogin empties the code table, so a table has to be set after the login it belongs to. The
    // check above makes sure there was something to clear.
    state.setLogin(nullptr, "jw", "8002", "pw2");  // a broker that lists no codes
    EXPECT_TRUE(state.tradeCodeTable().empty());
}

// The date sent to brokers is the calendar date in UTC+8, whatever the machine's zone.
class BrokerDates : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Copied into a string because setenv may invalidate the pointer from getenv. It stays
        // empty when TZ was not set, so that TearDown removes the variable instead of setting it
        // to something.
        if (const char* zone = std::getenv("TZ")) previous_ = zone;
        setenv("TZ", GetParam(), 1);
        tzset();
    }
    void TearDown() override {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library keeps the zone it read earlier; tzset makes it take up the restored value
        // for the tests that follow.
        tzset();
    }
    std::optional<std::string> previous_;
};

TEST_P(BrokerDates, AreTheChinaDate) {
    using namespace std::chrono;
    // Builds the instant from UTC parts, independent of TZ.
    const auto at = [](int y, unsigned m, unsigned d, int h, int min) {
        return system_clock::time_point(sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min));
    };
    EXPECT_EQ(getDateFormat(at(2012, 5, 3, 8, 0)), "20120503");
    // 15:59 UTC is 23:59 in UTC+8, still 3 May; one minute later it is midnight on 4 May. In the
    // same way 20:00 on 31 December is 04:00 on 1 January, which changes the year too.
    EXPECT_EQ(getDateFormat(at(2012, 5, 3, 15, 59)), "20120503");
    EXPECT_EQ(getDateFormat(at(2012, 5, 3, 16, 0)), "20120504");
    EXPECT_EQ(getDateFormat(at(2011, 12, 31, 20, 0)), "20120101");
    EXPECT_EQ(getDateFormat(std::nullopt), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(MachineZones, BrokerDates, ::testing::Values("UTC", "Asia/Shanghai", "America/New_York"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain a slash, so Asia/Shanghai becomes
                             // AsiaShanghai. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace
}  // namespace nuvela
