// The start-up preparation of the data directory: first start, the fresh start of a newer
// build or a damaged version file (the old folder always kept whole), and its guards.
#include "AppTestSupport.h"

#include "foundation/APConfig.h"
#include "foundation/catalogue/APData.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "shell/AppInitializer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela::test {
namespace {

// gtest builds a new fixture for each test, and the home member is constructed before SetUp runs,
// so HOME already points at an empty temporary folder when the configuration loads. The APData
// singleton outlives the fixture, so a test reads nuvelaDir() only after its own call of
// prepareDataDirectory().
class AppInitializerTest : public ::testing::Test {
protected:
    void SetUp() override { APConfig::getInstance().load(); }
    std::string dataDir() const { return home.path() + "/Documents/vadedizad"; }
    std::string bundleVersion() const { return APConfig::getInstance().appBuildVersion().value_or(""); }
    // The data folders moved aside, beside the data directory.
    std::vector<std::string> keptFolders() const {
        // Iterating throws when Documents does not exist, so call this only after the data
        // directory was made. The paths come back in no particular order.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/Documents")) {
            const std::string name = entry.path().filename().string();
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test: the data directory itself, named without "-kept-", is not counted.
            if (name.rfind("vadedizad-kept-", 0) == 0) kept.push_back(entry.path().string());
        }
        return kept;
    }
    TemporaryHome home;
};

TEST_F(AppInitializerTest, FirstStartCreatesTheDirectoryWithOnlyTheBuildVersion) {
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(APData::getInstance().nuvelaDir(), dataDir());
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(bundleVersion()));
    // A default-constructed directory_iterator is the end of the range, so the distance is the
    // number of entries; any file beyond buildversion.dat makes it 2 or more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), {}), 1);
}

struct WipeCase {
    const char* name;
    std::optional<std::string> stored;  // none: no buildversion.dat
    bool wiped;                         // a fresh folder begins, the old one kept whole
};

// Both bases are needed: the fixture brings the temporary home and the folder helpers,
// WithParamInterface brings GetParam().
class BuildVersionWipeTest : public AppInitializerTest, public ::testing::WithParamInterface<WipeCase> {};

// A date that parses may still be wrong (a bit flip, a restored backup): whatever leads to
// a fresh start, the own list and the saved login are kept, in the old folder beside it.
TEST_P(BuildVersionWipeTest, StartsAfreshOnlyForANewerBundleAndKeepsTheOldFolderWhole) {
    const std::vector<std::pair<std::string, std::string>> userFiles = {
        {"myself.dat", R"({"myslefCodeKey": [{"CodeIndex": 1, "Code": "cu2601"}]})"},
        {"userinfo.dat", R"({"kUserInfoKey": {"kUsernameKey": "trader"}})"},
    };
    // The folder must exist with its files before the start under test, otherwise the run would be
    // a first start with nothing to keep.
    ASSERT_TRUE(makeDirectories(dataDir()));
    for (const auto& [name, bytes] : userFiles) ASSERT_TRUE(writeFileAtomically(dataDir() + "/" + name, bytes));
    // A nested folder shows that the move takes the whole tree and not just the top-level files.
    ASSERT_TRUE(makeDirectories(dataDir() + "/cache"));
    ASSERT_TRUE(writeFileAtomically(dataDir() + "/cache/codes.dat", "codes"));
    // Without a stored value no file is written at all, which is a different case from an empty
    // file; DamagedBuildVersionTest covers the empty one.
    if (GetParam().stored) {
        ASSERT_TRUE(writeFileAtomically(dataDir() + "/buildversion.dat", *GetParam().stored));
    }
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(fileExists(dataDir() + "/myself.dat"), !GetParam().wiped);
    // When nothing is wiped the stored text must survive unchanged: for "2027-01-01 00:00:00" the
    // file still holds that later date afterwards and is not lowered to the bundle's version.
    const std::string expected = GetParam().wiped ? bundleVersion() : GetParam().stored.value_or("");
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(expected));

    const auto kept = keptFolders();
    // Fatal on a mismatch, because the checks below index kept[0].
    ASSERT_EQ(kept.size(), GetParam().wiped ? 1u : 0u);
    if (!GetParam().wiped) return;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), {}), 1) << "only the new version";
    for (const auto& [name, bytes] : userFiles) EXPECT_EQ(readWholeFile(kept[0] + "/" + name), std::optional(bytes)) << name;
    EXPECT_EQ(readWholeFile(kept[0] + "/cache/codes.dat"), std::optional<std::string>("codes"));
    if (GetParam().stored) {
        EXPECT_EQ(readWholeFile(kept[0] + "/buildversion.dat"), GetParam().stored);
    }
}

// The rows hold only while the bundle's version is later than 2026-11-30 09:00:00 and not later
// than 2026-12-01 09:00:00. A bundle version outside that range needs new dates here, or
// "OneDayOlder" or "Equal" changes its outcome.
INSTANTIATE_TEST_SUITE_P(
    Startup, BuildVersionWipeTest,
    ::testing::Values(WipeCase{"NoBuildVersion", std::nullopt, true},
                      WipeCase{"OneDayOlder", "2026-11-30 09:00:00", true},
                      WipeCase{"YearsOlder", "1999-01-01 00:00:00", true},
                      WipeCase{"Equal", "2026-12-01 09:00:00", false},
                      WipeCase{"StoredIsLater", "2027-01-01 00:00:00", false},
                      WipeCase{"StoredDoesNotParse", "garbage", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be moved aside is never emptied either: it stays in use as it is.
TEST_F(AppInitializerTest, AnOlderFolderThatCannotBeMovedAsideStaysWhole) {
    ASSERT_TRUE(makeDirectories(dataDir()));
    ASSERT_TRUE(writeFileAtomically(dataDir() + "/myself.dat", "own list"));
    // An older version that parses, so a fresh start is due and only the blocked move prevents it.
    ASSERT_TRUE(writeFileAtomically(dataDir() + "/buildversion.dat", "2026-11-30 09:00:00"));
    // Every name it could be moved to in the next few seconds is taken.
    const std::time_t now = std::time(nullptr);
    // Covers the current second and the four after it, 500 folders in all. The start below has to
    // fall within these five seconds, since a later stamp would find a free name.
    for (std::time_t second = now; second < now + 5; ++second) {
        std::tm local{};
        localtime_r(&second, &local);
        char stamp[32];
        // The stamp is in local time, for example 20261130-090000, and must match the format the
        // initializer uses for its own folder names, or nothing would be blocked.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string base = dataDir() + "-kept-" + stamp;
        // The first name has no suffix and the others run from -1 to -99, so all 100 candidates of
        // one second are taken.
        for (int n = 0; n < 100; ++n) ASSERT_TRUE(makeDirectories(n == 0 ? base : base + "-" + std::to_string(n)));
    }
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(readWholeFile(dataDir() + "/myself.dat"), std::optional<std::string>("own list"));
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(bundleVersion()))
        << "recorded, so the next start does not try again";
    // POSIX rename replaces an empty target directory without an error, so a move onto one of
    // these folders could pass unnoticed. It would leave the old files inside, and the folder
    // would no longer be empty.
    for (const std::string& kept : keptFolders())
        EXPECT_TRUE(std::filesystem::is_empty(kept)) << kept << ": nothing went over a folder already there";
}

// A damaged version file wipes nothing: the whole folder is kept beside the fresh one,
// under a name with the time, and one log line names the file.
enum class VersionDamage { Empty, Random, NotAVersion, Oversized, Fifo, Directory, LinkLoop, NoPermission };

struct VersionDamageCase {
    const char* name;
    VersionDamage damage;
};

class DamagedBuildVersionTest : public AppInitializerTest, public ::testing::WithParamInterface<VersionDamageCase> {
protected:
    const std::vector<std::pair<std::string, std::string>> userFiles = {
        {"myself.dat", R"({"myslefCodeKey": [{"CodeIndex": 1, "Code": "cu2601"}]})"},
        {"userinfo.dat", R"({"kUserInfoKey": {"kUsernameKey": "trader"}})"},
        {"tcolorfont.dat", R"({"$top": {"kUpColorKey": "#ffff0000"}})"},
    };

    // Returns void because the ASSERT macros and GTEST_SKIP leave the enclosing function with a
    // plain return. They end this helper only, not the test that called it.
    void damage(const std::string& path) {
        switch (GetParam().damage) {
            case VersionDamage::Empty: ASSERT_TRUE(writeFileAtomically(path, "")); break;
            case VersionDamage::Random: {
                // The fixed seed gives the same 333 bytes on every run, so a failure can be
                // repeated; the cast keeps the low byte of each number.
                std::mt19937 random(7);
                std::string bytes(333, '\0');
                for (char& c : bytes) c = static_cast<char>(random());
                ASSERT_TRUE(writeFileAtomically(path, bytes));
                break;
            }
            // The shape of a version is right, but month 13, day 45 and hour 99 are out of range,
            // so checking only the layout would not be enough.
            case VersionDamage::NotAVersion: ASSERT_TRUE(writeFileAtomically(path, "2026-13-45 99:99:99")); break;
            case VersionDamage::Oversized:
                // The text begins with a valid older version and goes on with 65536 spaces, 65555
                // bytes in total.
                ASSERT_TRUE(writeFileAtomically(path, "2026-11-30 09:00:00" + std::string(64 << 10, ' ')));
                break;
            // A plain open for reading waits until a writer opens the other end, and here none
            // ever does, so a start that simply opened the path would hang.
            case VersionDamage::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case VersionDamage::Directory: ASSERT_TRUE(makeDirectories(path)); break;
            // The target is relative to the link's own folder, so the link points to itself and
            // opening it fails with ELOOP.
            case VersionDamage::LinkLoop: std::filesystem::create_symlink("buildversion.dat", path); break;
            case VersionDamage::NoPermission:
                // The superuser reads any file: there the case cannot happen.
                if (::geteuid() == 0) GTEST_SKIP() << "a file without permissions is readable by root";
                ASSERT_TRUE(writeFileAtomically(path, "2026-11-30 09:00:00"));
                // Mode 0 takes the read right from the owner too. Renaming the parent folder needs
                // no right on the file itself, so the folder can still be moved.
                ASSERT_EQ(::chmod(path.c_str(), 0), 0);
                break;
        }
    }
};

TEST_P(DamagedBuildVersionTest, KeepsTheWholeFolderAsideAndStartsAfresh) {
    ASSERT_TRUE(makeDirectories(dataDir()));
    for (const auto& [name, bytes] : userFiles) ASSERT_TRUE(writeFileAtomically(dataDir() + "/" + name, bytes));
    damage(dataDir() + "/buildversion.dat");
    // A skip inside damage() returns only from there; without this check the test would go on with
    // no version file in place.
    if (IsSkipped()) return;
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be cleared before they go out of
    // scope. Clearing it right after the first start also keeps the second start's output out of
    // the count below.
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    AppInitializer::prepareDataDirectory();
    clearLogSink();

    // A fresh folder that holds the bundle's version only.
    EXPECT_EQ(APData::getInstance().nuvelaDir(), dataDir());
    EXPECT_EQ(readWholeFile(dataDir() + "/buildversion.dat"), std::optional<std::string>(bundleVersion()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir()), {}), 1);
    // The old folder whole, beside it, with the user's files as they were.
    const auto kept = keptFolders();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(kept[0]));
    for (const auto& [name, bytes] : userFiles) EXPECT_EQ(readWholeFile(kept[0] + "/" + name), std::optional(bytes)) << name;
    std::error_code error;
    // symlink_status does not follow links, so the looping link counts as present. Only its
    // presence is checked, because reading the FIFO, the directory or the locked file would block
    // or fail.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept[0] + "/buildversion.dat", error)));
    const auto naming = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("buildversion.dat") != std::string::npos;
    });
    EXPECT_EQ(naming, 1) << (lines.empty() ? "" : lines[0]);

    // The next start finds a sound folder: nothing more is moved.
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(keptFolders().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedBuildVersionTest,
                         ::testing::Values(VersionDamageCase{"Empty", VersionDamage::Empty},
                                           VersionDamageCase{"Random", VersionDamage::Random},
                                           VersionDamageCase{"NotAVersion", VersionDamage::NotAVersion},
                                           VersionDamageCase{"Oversized", VersionDamage::Oversized},
                                           VersionDamageCase{"Fifo", VersionDamage::Fifo},
                                           VersionDamageCase{"Directory", VersionDamage::Directory},
                                           VersionDamageCase{"LinkLoop", VersionDamage::LinkLoop},
                                           VersionDamageCase{"NoPermission", VersionDamage::NoPermission}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two damaged starts within one second keep both folders.
TEST_F(AppInitializerTest, AFolderKeptEarlierIsNeverOverwritten) {
    // The second round damages the fresh folder the first one left behind. The number in
    // myself.dat tells the two kept folders apart by content, whatever names they were given.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(makeDirectories(dataDir()));
        ASSERT_TRUE(writeFileAtomically(dataDir() + "/myself.dat", "own list " + std::to_string(start)));
        ASSERT_TRUE(writeFileAtomically(dataDir() + "/buildversion.dat", ""));
        AppInitializer::prepareDataDirectory();
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/Documents")) {
        if (entry.path().filename().string().rfind("vadedizad-kept-", 0) == 0)
            kept.push_back(*readWholeFile(entry.path().string() + "/myself.dat"));
    }
    // Directory iteration has no defined order, so the texts are sorted before the comparison.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"own list 0", "own list 1"}));
}

TEST(BuildVersionCompare, TextThatDoesNotParseCountsAsTheEpoch) {
    // The first argument is the candidate: "x" counts as the epoch, and 2026 is later. Two
    // unreadable texts are equal, and the comparison is strict, so neither is newer.
    EXPECT_TRUE(AppInitializer::isNewerBuild("2026-12-01 09:00:00", "x"));
    EXPECT_FALSE(AppInitializer::isNewerBuild("x", "2026-12-01 09:00:00"));
    EXPECT_FALSE(AppInitializer::isNewerBuild("x", "y"));
}

// The home folder stands in for a data directory that cannot be made; it is never wiped.
TEST_F(AppInitializerTest, HomeStandInIsNeverWiped) {
    ASSERT_TRUE(makeDirectories(home.path() + "/Documents"));
    // A regular file holds the name of the data directory, so no directory can be created there.
    ASSERT_TRUE(writeFileAtomically(home.path() + "/Documents/vadedizad", "a file in the way"));
    ASSERT_TRUE(writeFileAtomically(home.path() + "/keep.txt", "user file"));
    AppInitializer::prepareDataDirectory();
    EXPECT_EQ(APData::getInstance().nuvelaDir(), home.path());
    // The second call begins with nuvelaDir() already at the home folder, so the user's file has
    // to survive that state as well as the first fallback.
    AppInitializer::prepareDataDirectory();
    EXPECT_TRUE(fileExists(home.path() + "/keep.txt"));
}

}  // namespace
}  // namespace nuvela::test
