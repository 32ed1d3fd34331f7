// The application state's data directory and its own files: the own list and the saved
// login, read defensively and written only when the user changes them.
#include "CatalogueFixtures.h"

#include "foundation/ServerClock.h"
#include "foundation/catalogue/APData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace nuvela::cattest {
namespace {

// The directory has to be prepared before a test asks for a path in it, so the constructor does
// that. Tests save through data and read back through a second APData pointed at the same
// directory with setNuvelaDir, so what they compare has come from disk and not from memory.
class APDataTest : public ::testing::Test {
protected:
    APDataTest() {
        // Created rather than Existing, because googletest builds a new fixture, with its own
        // temporary home, for each test.
        EXPECT_EQ(data.prepareDataDirectory(), APData::DataDirectory::Created);
    }
    std::string file(const char* name) const { return data.nuvelaDir() + "/" + name; }

    // Declared before data, so the temporary home is in place when APData is constructed and is
    // removed after it.
    TempHome home;
    APData data;
};

TEST_F(APDataTest, DataDirectoryIsCreatedUnderTheHomeDirectory) {
    EXPECT_EQ(data.nuvelaDir(), home.path() + "/Documents/vadedizad");
    EXPECT_TRUE(std::filesystem::is_directory(data.nuvelaDir()));
    APData again;
    EXPECT_EQ(again.prepareDataDirectory(), APData::DataDirectory::Existing);
    EXPECT_EQ(again.nuvelaDir(), data.nuvelaDir());
}

TEST(APDataDirectoryTest, HomeDirectoryStandsInWhenTheDataDirectoryCannotBeMade) {
    TempHome home;
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // directory is prepared. A plain file called Documents leaves no place for a folder beneath
    // it.
    std::ofstream(home.path() + "/Documents") << "a file where the folder should be";
    APData data;
    EXPECT_EQ(data.prepareDataDirectory(), APData::DataDirectory::Home);
    EXPECT_EQ(data.nuvelaDir(), home.path());
}

TEST_F(APDataTest, StartsEmptyAndWithoutFilesStaysEmpty) {
    data.loadMyselfCodeFile();
    data.loadUserInfo();
    EXPECT_TRUE(data.arrayMyself().empty());
    EXPECT_EQ(data.userInfo(), UserInformation());
    EXPECT_EQ(data.currentSelectProductCode(), nullptr);
    EXPECT_EQ(data.Fore_Close_Price(), 0);
    EXPECT_EQ(data.searchCode(), "");
}

TEST_F(APDataTest, ReferencePriceHoldsSigned64BitValues) {
    // -5,000,000,000 lies below the 32-bit minimum of -2,147,483,648, so a narrower field anywhere
    // on the way would change it.
    data.setFore_Close_Price(-5'000'000'000LL);
    EXPECT_EQ(data.Fore_Close_Price(), -5'000'000'000LL);
}

TEST_F(APDataTest, OwnListRoundTripsWithTradeTimes) {
    CatalogueFixture catalogue(kFourMarketsXml, {future(1, 1, "铜2505", "cu2505"), future(3, 2, "豆粕2505", "m2505")},
                               {stock(1000, 5, "贵州茅台", "600519")});
    const CodeTableV3& table = catalogue.load();
    // Index 1000 is put before index 1, so the order checked below must come from the list itself
    // and not from sorting by index.
    data.setArrayMyself({table.getProductCodeV3ByCodeIndex(1000), table.getProductCodeV3ByCodeIndex(1)});
    data.saveMyselfCodeFile();

    APData loaded;
    loaded.setNuvelaDir(data.nuvelaDir());
    loaded.loadMyselfCodeFile();
    ASSERT_EQ(aliasesOf(loaded.arrayMyself()), (std::vector<std::string>{"600519", "cu2505"}));
    const ProductCodeV3& stockProduct = *loaded.arrayMyself()[0];
    EXPECT_EQ(stockProduct.Name(), "贵州茅台");
    EXPECT_EQ(stockProduct.Dot(), 2u);
    EXPECT_EQ(stockProduct.productCodeType(), ProductCodeV3::kStocks);
    // This is a position and not a market ID: market 5 stands at position 2 of the fixture's
    // markets.
    EXPECT_EQ(stockProduct.marketIndexInArray(), 2);
    // An assertion, because the next check reads element 1.
    ASSERT_EQ(stockProduct.period()->array().size(), 2u);
    EXPECT_EQ(stockProduct.period()->array()[1]->stop(), "15:00");
    EXPECT_EQ(loaded.arrayMyself()[1]->period()->array()[0]->start(), "21:00");
}

TEST_F(APDataTest, LoginRoundTripsAndTheFileIsPrivateAndObscured) {
    data.userInfo().setUsername("trader007");
    data.userInfo().setPassword("s3cret密码");
    data.userInfo().setSavePassword(true);
    data.userInfo().setSiteIndex(2);
    data.saveUserInfo();
    // The record in memory keeps the plain texts.
    EXPECT_EQ(data.userInfo().username(), "trader007");
    EXPECT_EQ(data.userInfo().password(), "s3cret密码");

    struct stat info {};
    ASSERT_EQ(stat(file(APData::kUserInfoFile).c_str(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string bytes = readFile(file(APData::kUserInfoFile));
    // Pieces are searched for as well as the whole name, so a text that was only partly changed is
    // caught too.
    for (const char* secret : {"trader007", "trader", "s3cret", "密码"}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    APData loaded;
    loaded.setNuvelaDir(data.nuvelaDir());
    loaded.loadUserInfo();
    EXPECT_EQ(loaded.userInfo(), data.userInfo());
}

// One row breaks both files in the same manner; name becomes the last part of the generated test's
// name.
struct DamagedFile {
    const char* name;
    const char* myself;    // content of myself.dat
    const char* userInfo;  // content of userinfo.dat
};

class DamagedFileTest : public APDataTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, GivesTheDefaultsWithOneLogLineAndStaysUntilChanged) {
    std::ofstream(file(APData::kMyselfFile)) << GetParam().myself;
    std::ofstream(file(APData::kUserInfoFile)) << GetParam().userInfo;
    {
        // Each load has its own capture, so the single line is counted for this load and not for
        // both together.
        LogCapture log;
        data.loadMyselfCodeFile();
        EXPECT_TRUE(data.arrayMyself().empty());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    {
        LogCapture log;
        data.loadUserInfo();
        EXPECT_EQ(data.userInfo(), UserInformation());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    // Loading must not write: the damaged bytes are compared in full with what was put there.
    EXPECT_EQ(readFile(file(APData::kMyselfFile)), GetParam().myself);
    EXPECT_EQ(readFile(file(APData::kUserInfoFile)), GetParam().userInfo);

    // The user's next change replaces them with good files.
    data.userInfo().setUsername("someone");
    data.saveUserInfo();
    // The failed load left the own list empty, so this writes a valid archive of no products,
    // which then loads without a log line.
    data.saveMyselfCodeFile();
    APData loaded;
    loaded.setNuvelaDir(data.nuvelaDir());
    LogCapture log;
    loaded.loadUserInfo();
    loaded.loadMyselfCodeFile();
    EXPECT_EQ(loaded.userInfo().username(), "someone");
    EXPECT_TRUE(log.lines().empty());
}

// The rows go from unreadable to nearly right: not JSON at all, cut off in the middle, a wrong or
// an extra root key, a list and a record exchanged, and a text where a number belongs. The last
// three parse as JSON, so only checks on the decoded structure can reject them.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"Garbage", "\x01\x02 not an archive", "{{{{"},
        DamagedFile{"Truncated", R"({"myslefCodeKey": [{"$id": 1, "CodeIndexKey": 1, "NameKey": "铜)",
                    R"({"kUserInfoKey": {"kUsernameKey": "ab)"},
        DamagedFile{"WrongRoot", R"({"HeaderFileKey": []})", R"({"kUserInfoKey": {}, "other": 1})"},
        DamagedFile{"WrongShape", R"({"myslefCodeKey": {"CodeIndexKey": 1}})", R"({"kUserInfoKey": [1, 2]})"},
        DamagedFile{"WrongFieldKind", R"({"myslefCodeKey": [{"CodeIndexKey": "one"}]})",
                    R"({"kUserInfoKey": {"kSiteIndexKey": "two"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(APDataTest, ServerClockIsSharedAndSettable) {
    const APData::Date date = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    // Setter and getter are static, so the date is shared by all APData objects and outlives this
    // test's own.
    APData::setNowDateTime(date);
    EXPECT_EQ(APData::nowDateTime(), date);
}

// The server's clock runs on from its last report by the time the machine counts, however
// far the machine's own calendar clock is from it; the time reported stays as it was. The
// machine's count is read before and after each step, so that each bound holds however long
// a busy machine pauses between two steps.
TEST_F(APDataTest, TheServerClockRunsOnFromItsLastReport) {
    using namespace std::chrono_literals;
    using Count = std::chrono::steady_clock;
    const APData::Date reported = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    const auto beforeReport = Count::now();
    APData::setNowDateTime(reported);
    const auto afterReport = Count::now();
    while (Count::now() - afterReport < 60ms) std::this_thread::yield();  // the machine counts 60 ms
    const auto beforeRead = Count::now();
    const APData::Date running = ServerClock::getInstance().running();
    const auto afterRead = Count::now();
    // The report falls between beforeReport and afterReport, the reading between beforeRead and
    // afterRead. With counts of 0, 1, 61 and 62 ms, the clock must have advanced by at least 61 -
    // 1 = 60 ms and at most 62 - 0 = 62 ms.
    EXPECT_GE(running - reported, beforeRead - afterReport);
    EXPECT_LE(running - reported, afterRead - beforeReport);
    EXPECT_EQ(APData::nowDateTime(), reported);

    const auto beforeNewReport = Count::now();
    APData::setNowDateTime(reported + 1h);
    const APData::Date restarted = ServerClock::getInstance().running();
    // At least 60 ms have passed since the first report. A clock still counting from there would
    // be ahead by that much more than the short time since beforeNewReport.
    EXPECT_LE(restarted - (reported + 1h), Count::now() - beforeNewReport) << "a new report starts it again";
}

}  // namespace
}  // namespace nuvela::cattest
