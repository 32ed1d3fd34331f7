// The start-up preparation of the data directory: first start, the build-version wipe
// and its guards.
#include "AppTestSupport.h"

#include "foundation/APConfig.h"
#include "foundation/catalogue/APData.h"
#include "platform/Files.h"
#include "shell/AppInitializer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace nuvela::test {
namespace {

class AppInitializerTest : public ::testing::Test {
protected:
    void SetUp() override { APConfig::getInstance().load(); }
    std::string dataDir() const { return home.path() + "/Documents/vadedizad"; }
    std::string bundleVersion() const { return APConfig::getInstance().appBuildVersion().value_or(""); }
    TemporaryHome home;
};

TEST_F(AppInitializerTest, FirstStartCreatesTheDirectoryWithOnlyTheBuildVersion) {
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(APData::getInstance().nuvelaDir(), dataDir());
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(bundleVersion()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), {}), 1);
}

struct WipeCase {
    const char* name;
    std::optional<std::string> stored;  // none: no buildversion.dat
    bool wiped;
};

class BuildVersionWipeTest : public AppInitializerTest, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(BuildVersionWipeTest, WipesOnlyForANewerBundle) {
    ASSERT_TRUE(makeDirectories(dataDir()));
    ASSERT_TRUE(writeFileAtomically(dataDir() + "/myself.dat", "own list"));
    if (GetParam().stored) {
        ASSERT_TRUE(writeFileAtomically(dataDir() + "/buildversion.dat", *GetParam().stored));
    }
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(fileExists(dataDir() + "/myself.dat"), !GetParam().wiped);
    const std::string expected = GetParam().wiped ? bundleVersion() : GetParam().stored.value_or("");
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, BuildVersionWipeTest,
    ::testing::Values(WipeCase{"NoBuildVersion", std::nullopt, true},
                      WipeCase{"OneDayOlder", "2026-11-30 09:00:00", true},
                      WipeCase{"Equal", "2026-12-01 09:00:00", false},
                      WipeCase{"StoredIsLater", "2027-01-01 00:00:00", false},
                      WipeCase{"StoredDoesNotParse", "garbage", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildVersionCompare, TextThatDoesNotParseCountsAsTheEpoch) {
    EXPECT_TRUE(AppInitializer::isNewerBuild("2026-12-01 09:00:00", "x"));
    EXPECT_FALSE(AppInitializer::isNewerBuild("x", "2026-12-01 09:00:00"));
    EXPECT_FALSE(AppInitializer::isNewerBuild("x", "y"));
}

// The home folder stands in for a data directory that cannot be made; it is never wiped.
TEST_F(AppInitializerTest, HomeStandInIsNeverWiped) {
    ASSERT_TRUE(makeDirectories(home.path() + "/Documents"));
    ASSERT_TRUE(writeFileAtomically(home.path() + "/Documents/vadedizad", "a file in the way"));
    ASSERT_TRUE(writeFileAtomically(home.path() + "/keep.txt", "user file"));
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(APData::getInstance().nuvelaDir(), home.path());
    AppInitializer::prepareDataDirectory();
    EXPECT_TRUE(fileExists(home.path() + "/keep.txt"));
}

}  // namespace
}  // namespace nuvela::test
