/*
 * Exercises the UserDefaults singleton against a real file in a temporary folder. The fixture
 * points XDG_CONFIG_HOME at that folder and reloads, so the state of an earlier test is not
 * carried over. The tests then change values through the singleton, and compare the results with
 * the file parsed separately or with what a reload brings back.
 */
#include "platform/UserDefaults.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace nuvela {
namespace {

using test::ScopedEnv;
using test::TempDir;

class UserDefaultsTest : public ::testing::Test {
protected:
    UserDefaultsTest() : xdg_("XDG_CONFIG_HOME", dir_.path()) { defaults().reload(); }
    ~UserDefaultsTest() override { defaults().reload(); }

    static UserDefaults& defaults() { return UserDefaults::getInstance(); }
    std::string file() const { return dir_.file("nuvela/defaults.json"); }
    // A missing file yields JSON null instead of a parse exception, so a comparison fails with a
    // readable message.
    nlohmann::json onDisk() const { return nlohmann::json::parse(readWholeFile(file()).value_or("null")); }

    // The order of these two members matters: xdg_ is built from the path of dir_, and is
    // destroyed before the folder is deleted.
    TempDir dir_;
    ScopedEnv xdg_;
};

TEST_F(UserDefaultsTest, PathFollowsXdgElseHome) {
    EXPECT_EQ(defaults().path(), file());
    ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", dir_.path());
    defaults().reload();
    EXPECT_EQ(defaults().path(), dir_.file(".config/nuvela/defaults.json"));
    // A relative XDG_CONFIG_HOME counts as unset, so the path under HOME is expected again.
    ScopedEnv relativeXdg("XDG_CONFIG_HOME", "relative/path");
    defaults().reload();
    EXPECT_EQ(defaults().path(), dir_.file(".config/nuvela/defaults.json"));
}

TEST_F(UserDefaultsTest, SetIsOnDiskAtOnceAndSurvivesReload) {
    ASSERT_TRUE(defaults().set("language", "zh_CN"));
    ASSERT_TRUE(defaults().set("dictionary", nlohmann::json{{"IF", 1}}));
    EXPECT_EQ(onDisk(), (nlohmann::json{{"language", "zh_CN"}, {"dictionary", {{"IF", 1}}}}));

    defaults().reload();
    EXPECT_EQ(defaults().getString("language"), "zh_CN");
    EXPECT_EQ(defaults().get("dictionary"), (nlohmann::json{{"IF", 1}}));
    EXPECT_EQ(defaults().getString("dictionary"), std::nullopt) << "not a string";
    EXPECT_EQ(defaults().get("absent"), std::nullopt);
}

TEST_F(UserDefaultsTest, RemoveRewritesAndAbsentKeyWritesNothing) {
    // True means the key is absent afterwards, not that it was there before.
    EXPECT_TRUE(defaults().remove("language"));
    EXPECT_FALSE(fileExists(file())) << "nothing changed, nothing written";
    ASSERT_TRUE(defaults().set("language", "en"));
    ASSERT_TRUE(defaults().set("keep", true));
    EXPECT_TRUE(defaults().remove("language"));
    EXPECT_EQ(onDisk(), (nlohmann::json{{"keep", true}}));
    defaults().reload();
    EXPECT_EQ(defaults().get("language"), std::nullopt);
}

// An unreadable file gives the defaults with one log line, and stays as it is until the
// user changes a setting.
TEST_F(UserDefaultsTest, GarbageFileReadsEmptyAndIsKeptUntilASet) {
    // Three ways to be unusable: JSON cut short, valid JSON that is not an object, and bytes that
    // are not UTF-8.
    for (const std::string garbage : {"{\"language\": \"zh", "[1, 2]", "\xFF\xFE"}) {
        ASSERT_TRUE(makeDirectories(dir_.file("nuvela")));
        ASSERT_TRUE(writeFileAtomically(file(), garbage));
        defaults().reload();
        std::vector<std::string> lines;
        // The sink is installed after reload, so the one expected line must come from the calls
        // below: the file is read on first use, and the later calls do not log again.
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(defaults().get("language"), std::nullopt);
        EXPECT_EQ(defaults().getString("dictionary"), std::nullopt);
        EXPECT_TRUE(defaults().remove("language"));
        clearLogSink();
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(readWholeFile(file()), garbage);

        // The first successful set replaces the garbage as a whole; nothing of it is merged.
        ASSERT_TRUE(defaults().set("language", "zh_TW"));
        EXPECT_EQ(onDisk(), (nlohmann::json{{"language", "zh_TW"}}));
    }
}

TEST_F(UserDefaultsTest, UnsavableSetReportsFailureAndKeepsTheValueForThisRun) {
    // With a plain file as the config home, the nuvela folder cannot be created beneath it, so
    // every save fails.
    ASSERT_TRUE(writeFileAtomically(dir_.file("plain"), "a file, not a folder"));
    ScopedEnv xdg("XDG_CONFIG_HOME", dir_.file("plain"));
    defaults().reload();
    EXPECT_FALSE(defaults().set("language", "en"));
    EXPECT_EQ(defaults().getString("language"), "en");
    // Unlike the unsaved "en" above, a value that cannot be written as JSON is not kept in memory
    // either.
    EXPECT_FALSE(defaults().set("bad", "\xFF")) << "text that is not UTF-8";
    EXPECT_EQ(defaults().get("bad"), std::nullopt);
}

TEST_F(UserDefaultsTest, ConcurrentSetsAllReachTheFile) {
    // Four threads write ten distinct keys each, so a lost update would leave fewer than 40
    // entries.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i) defaults().set("k" + std::to_string(t) + "_" + std::to_string(i), i);
        });
    for (auto& t : threads) t.join();
    const nlohmann::json disk = onDisk();
    EXPECT_EQ(disk.size(), 40u);
    EXPECT_EQ(disk.at("k3_9"), 9);
}

}  // namespace
}  // namespace nuvela
