#include "platform/Bundle.h"

#include "platform/Files.h"
#include "platform/StringsTable.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {
namespace {

using test::ScopedEnv;
using test::TempDir;

class BundleTest : public ::testing::Test {
protected:
    ~BundleTest() override {
        Bundle::setResourceDirectory("");
        StringsTable::reload();
    }
    TempDir dir_;
};

std::string executableDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/'));
}

TEST_F(BundleTest, ResourceDirectoryIsExplicitElseEnvironmentElseNextToTheProgram) {
    ScopedEnv env("NUVELA_RESOURCES", dir_.file("from-env"));
    Bundle::setResourceDirectory(dir_.path());
    EXPECT_EQ(Bundle::resourceDirectory(), dir_.path());
    Bundle::setResourceDirectory("");
    EXPECT_EQ(Bundle::resourceDirectory(), dir_.file("from-env"));

    ScopedEnv noEnv("NUVELA_RESOURCES", std::nullopt);
    const std::string exeDir = executableDirectory();
    struct stat st {};
    const bool besideProgram = ::stat((exeDir + "/resources").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    EXPECT_EQ(Bundle::resourceDirectory(), besideProgram ? exeDir + "/resources" : exeDir + "/../share/nuvela");
}

TEST_F(BundleTest, PathForResourceOnlyForExistingFiles) {
    Bundle::setResourceDirectory(dir_.path());
    ASSERT_TRUE(writeFileAtomically(dir_.file("config.xml"), "<Config/>"));
    ASSERT_TRUE(writeFileAtomically(dir_.file("FutureTable.dat"), "x"));
    ASSERT_TRUE(writeFileAtomically(dir_.file("README"), "x"));
    EXPECT_EQ(Bundle::pathForResource("config", "xml"), dir_.file("config.xml"));
    EXPECT_EQ(Bundle::pathForResource("FutureTable", "dat"), dir_.file("FutureTable.dat"));
    EXPECT_EQ(Bundle::pathForResource("README", ""), dir_.file("README"));
    EXPECT_EQ(Bundle::pathForResource("config", "json"), std::nullopt);
    EXPECT_EQ(Bundle::pathForResource("missing", "xml"), std::nullopt);
}

TEST_F(BundleTest, InfoValuesAreStringsFromInfoJson) {
    Bundle::setResourceDirectory(dir_.path());
    EXPECT_EQ(Bundle::infoValue("AppBuildVersion"), std::nullopt) << "no info.json";
    ASSERT_TRUE(writeFileAtomically(dir_.file("info.json"), R"({"AppBuildVersion": "2.1.7", "Number": 5})"));
    EXPECT_EQ(Bundle::infoValue("AppBuildVersion"), "2.1.7");
    EXPECT_EQ(Bundle::infoValue("Number"), std::nullopt);
    EXPECT_EQ(Bundle::infoValue("Absent"), std::nullopt);
    ASSERT_TRUE(writeFileAtomically(dir_.file("info.json"), R"({"AppBuildVersion": )"));
    EXPECT_EQ(Bundle::infoValue("AppBuildVersion"), std::nullopt);
}

TEST_F(BundleTest, LocalizedStringsComeFromTheBundleTable) {
    Bundle::setResourceDirectory(dir_.path());
    StringsTable::reload();
    EXPECT_EQ(StringsTable::localized("CFBundleName", "nuvela"), "nuvela") << "no table: the fallback";

    ASSERT_TRUE(writeFileAtomically(dir_.file("InfoPlist.strings"),
                                    "/* Localized versions of Info.plist keys */\n"
                                    "\"CFBundleName\" = \"行情终端\";\n\"Empty\" = \"\";\n"));
    StringsTable::reload();
    EXPECT_EQ(StringsTable::localized("CFBundleName", "nuvela"), "行情终端");
    EXPECT_EQ(StringsTable::lookup("Empty"), "");
    EXPECT_EQ(StringsTable::lookup("Missing"), std::nullopt);
    EXPECT_EQ(StringsTable::localized("Missing", "默认"), "默认");

    ASSERT_TRUE(writeFileAtomically(dir_.file("InfoPlist.strings"), "\"CFBundleName\" = \"新\";"));
    StringsTable::reload();
    EXPECT_EQ(StringsTable::localized("CFBundleName"), "新");
}

}  // namespace
}  // namespace nuvela
