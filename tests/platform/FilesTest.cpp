#include "platform/Files.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {
namespace {

using test::TempDir;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(FilesTest, WritesReplacesAndLeavesNoTemporaryFiles) {
    TempDir dir;
    const std::string path = dir.file("userinfo.dat");
    ASSERT_TRUE(writeFileAtomically(path, "first"));
    EXPECT_EQ(readWholeFile(path), "first");
    const std::string binary("a\0b\xFF", 4);
    ASSERT_TRUE(writeFileAtomically(path, binary));
    EXPECT_EQ(readWholeFile(path), binary);
    ASSERT_TRUE(writeFileAtomically(path, ""));
    EXPECT_EQ(readWholeFile(path), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"userinfo.dat"});
}

struct ModeCase {
    mode_t mode;
    mode_t umask;
};

class FilesModeTest : public ::testing::TestWithParam<ModeCase> {};

// The requested mode is exact whatever the umask: a 0600 file never comes out wider.
TEST_P(FilesModeTest, ModeIsHonouredExactly) {
    TempDir dir;
    ScopedUmask mask(GetParam().umask);
    const std::string path = dir.file("statement.txt");
    ASSERT_TRUE(writeFileAtomically(path, "old", 0644));
    ASSERT_TRUE(writeFileAtomically(path, "new", GetParam().mode));
    EXPECT_EQ(modeOf(path), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesModeTest,
                         ::testing::Values(ModeCase{0600, 022}, ModeCase{0600, 0}, ModeCase{0644, 077},
                                           ModeCase{0640, 027}),
                         [](const auto& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Mode%04o_Umask%03o", unsigned(info.param.mode),
                                           unsigned(info.param.umask));
                             return std::string(name);
                         });

TEST(FilesTest, ReplacingADirectoryFailsAndLeavesItAlone) {
    TempDir dir;
    ASSERT_TRUE(makeDirectories(dir.file("target/inner")));
    EXPECT_FALSE(writeFileAtomically(dir.file("target"), "bytes"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"target"});
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/file"), "bytes"));
}

TEST(FilesTest, UnwritableFolderKeepsOldContent) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const std::string path = dir.file("config.json");
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    EXPECT_FALSE(writeFileAtomically(path, "new"));
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.json"});
}

[[noreturn]] void writeUnderSizeLimitAndExit(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::exit(writeFileAtomically(path, std::string(1 << 20, 'n')) ? 1 : 0);
}

// A write that fails half-way (here the file size limit, as a full disk would) keeps the
// old content and removes the temporary file. Runs in a child so the limit stays there.
TEST(FilesDeathTest, FailedWriteKeepsOldContent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = dir.file("defaults.json");
    ASSERT_TRUE(writeFileAtomically(path, "old content"));
    EXPECT_EXIT(writeUnderSizeLimitAndExit(path), ::testing::ExitedWithCode(0), "write failed");
    EXPECT_EQ(readWholeFile(path), "old content");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"defaults.json"});
}

struct RefusedReadCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    ReadFailure why;
};

void PrintTo(const RefusedReadCase& c, std::ostream* os) { *os << c.name; }

class RefusedReadTest : public ::testing::TestWithParam<RefusedReadCase> {};

// None of these may block, allocate without bound or read past the cap.
TEST_P(RefusedReadTest, GivesNothingAndSaysWhy) {
    TempDir dir;
    const std::string path = dir.file("myself.dat");
    GetParam().make(path);
    ReadFailure why = ReadFailure::None;
    EXPECT_EQ(readWholeFile(path, 16, &why), std::nullopt);
    EXPECT_EQ(why, GetParam().why) << describe(why);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReadTest,
    ::testing::Values(
        RefusedReadCase{"Missing", [](const std::string&) {}, ReadFailure::Missing},
        RefusedReadCase{"Folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, ReadFailure::NotRegularFile},
        RefusedReadCase{"FifoWithoutWriter", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
                        ReadFailure::NotRegularFile},
        RefusedReadCase{"LinkToDevZero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); },
                        ReadFailure::NotRegularFile},
        RefusedReadCase{"OverTheCap", [](const std::string& p) { writeFileAtomically(p, std::string(17, 'x')); },
                        ReadFailure::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilesTest, ReadWholeFileTakesAFileOfExactlyTheCapAndFollowsALinkToAFile) {
    TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("full"), std::string(16, 'x')));
    ASSERT_EQ(::symlink(dir.file("full").c_str(), dir.file("link").c_str()), 0);
    EXPECT_EQ(readWholeFile(dir.file("full"), 16), std::string(16, 'x'));
    EXPECT_EQ(readWholeFile(dir.file("link"), 16), std::string(16, 'x'));
}

// The kernel gives the size of its own files as 0: what follows the size given is read too.
TEST(FilesTest, ReadWholeFileReadsPastTheSizeTheFileGave) {
    struct stat st {};
    ASSERT_EQ(::stat("/proc/self/status", &st), 0);
    ASSERT_EQ(st.st_size, 0);
    const auto status = readWholeFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->rfind("Name:", 0), 0u);
    EXPECT_EQ(status->back(), '\n');
    const auto mappings = readWholeFile("/proc/self/smaps");  // read in many pieces
    ASSERT_TRUE(mappings.has_value());
    EXPECT_GT(mappings->size(), 16384u);
    EXPECT_EQ(mappings->back(), '\n');
}

TEST(FilesTest, TemporaryNamesAreOnlyThoseOfAnAtomicWrite) {
    for (const char* ours : {".myself.dat.tmp-Ab12Cd", ".defaults.json.tmp-000000", ".x.tmp-zzzzzz"})
        EXPECT_TRUE(isTemporaryFileName(ours)) << ours;
    for (const char* other : {"myself.dat.tmp-Ab12Cd", ".myself.dat.tmp-Ab12C", ".myself.dat.tmp-Ab12Cd7",
                              ".myself.dat.tmp-Ab_2Cd", ".tmp-Ab12Cd", ".myself.dat"})
        EXPECT_FALSE(isTemporaryFileName(other)) << other;
}

TEST(FilesTest, ReadWholeFileMissingOrFolderIsNothing) {
    TempDir dir;
    EXPECT_EQ(readWholeFile(dir.file("absent")), std::nullopt);
    EXPECT_EQ(readWholeFile(dir.path()), std::nullopt);
    EXPECT_FALSE(fileExists(dir.file("absent")));
    EXPECT_TRUE(fileExists(dir.path()));
}

TEST(FilesTest, MakeDirectoriesCreatesEveryLevel) {
    TempDir dir;
    EXPECT_TRUE(makeDirectories(dir.file("a/b/c")));
    EXPECT_TRUE(makeDirectories(dir.file("a/b/c")));  // already there
    EXPECT_TRUE(makeDirectories(dir.file("a/b/c/")));
    ASSERT_TRUE(writeFileAtomically(dir.file("plain"), "x"));
    EXPECT_FALSE(makeDirectories(dir.file("plain/sub")));
    EXPECT_FALSE(makeDirectories(dir.file("plain")));
    EXPECT_FALSE(makeDirectories(""));
    ASSERT_TRUE(writeFileAtomically(dir.file("a/b/c/f"), "deep"));
    EXPECT_EQ(readWholeFile(dir.file("a/b/c/f")), "deep");
}

TEST(FilesTest, HomeDirectoryComesFromHomeElsePasswd) {
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    ::setenv("HOME", "/tmp/some-home", 1);
    EXPECT_EQ(homeDirectory(), "/tmp/some-home");
    ::unsetenv("HOME");
    const std::string fallback = homeDirectory();
    EXPECT_FALSE(fallback.empty());
    EXPECT_EQ(fallback.front(), '/');
    if (saved) ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace nuvela
