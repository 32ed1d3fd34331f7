// The terminal started as a program (its start-up probe, offscreen) over a home folder
// holding one damaged file: the login window must appear within a second, the file must
// be left exactly as it was (a bundle copy is replaced by the bundle's file instead), and
// one log line must name it. Temporary files of an interrupted save are removed at start.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbe = NUVELA_STARTUP_PROBE_PATH;
constexpr const char* kResources = NUVELA_TEST_RESOURCES;
constexpr const char* kDataDir = "Documents/vadedizad";
constexpr const char* kConfigDir = ".config/nuvela";
// Sanitizer builds run several times slower; the budget scales with them.
constexpr int kLoginWindowBudgetMs = 1000 * NUVELA_SLOWDOWN;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct ProbeRun {
    bool painted = false;
    double millis = 0;     // from the start of the process to the login window's first paint
    double cpuMillis = 0;  // processor time the process used, user and system
    std::string out;
    std::string err;
};

// Runs the start-up probe with HOME in `home`; kills it after `limit`.
ProbeRun runProbe(const std::string& home, std::chrono::seconds limit = std::chrono::seconds(10 * NUVELA_SLOWDOWN)) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return {};
    const std::string homeVar = "HOME=" + home;
    const std::string configVar = "XDG_CONFIG_HOME=" + home + "/.config";
    const std::string resourcesVar = std::string("NUVELA_RESOURCES=") + kResources;
    std::vector<std::string> environment = {homeVar, configVar, resourcesVar, "QT_QPA_PLATFORM=offscreen",
                                            "LANG=C.UTF-8"};
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errPipe[1], STDERR_FILENO);
        char* argv[] = {const_cast<char*>(kProbe), nullptr};
        ::execve(kProbe, argv, envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    ProbeRun run;
    const auto deadline = started + limit;
    bool open[2] = {true, true};
    const int fds[2] = {outPipe[0], errPipe[0]};
    std::string* sinks[2] = {&run.out, &run.err};
    while ((open[0] || open[1]) && std::chrono::steady_clock::now() < deadline) {
        pollfd polled[2] = {{open[0] ? fds[0] : -1, POLLIN, 0}, {open[1] ? fds[1] : -1, POLLIN, 0}};
        if (::poll(polled, 2, 100) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (!open[i] || polled[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i], buffer, sizeof buffer);
            if (n <= 0) {
                open[i] = false;
                continue;
            }
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
            if (i == 0 && !run.painted && run.out.find("FIRST-PAINT") != std::string::npos) {
                run.painted = true;
                run.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            }
        }
    }
    if (open[0] || open[1]) ::kill(child, SIGKILL);  // hung: the test reports it
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    run.cpuMillis = ms(usage.ru_utime) + ms(usage.ru_stime);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return run;
}

// What a path is on disk: its type and its content (bytes, link target or listing).
std::string fingerprint(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "absent";
    if (S_ISLNK(st.st_mode)) return "link:" + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) {
        std::string listing = "dir:";
        for (const auto& entry : fs::directory_iterator(path)) listing += entry.path().filename().string() + ";";
        return listing;
    }
    return "file:" + readFile(path);
}

int linesNaming(const std::string& log, const std::string& name) {
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) count += line.find(name) != std::string::npos ? 1 : 0;
    return count;
}

enum class Damage { Half, Empty, Random, WrongShape, Directory, Fifo, LinkToDevZero };

const char* damageName(Damage damage) {
    switch (damage) {
        case Damage::Half: return "Half";
        case Damage::Empty: return "Empty";
        case Damage::Random: return "Random";
        case Damage::WrongShape: return "WrongShape";
        case Damage::Directory: return "Directory";
        case Damage::Fifo: return "Fifo";
        case Damage::LinkToDevZero: return "LinkToDevZero";
    }
    return "?";
}

struct DamagedFile {
    const char* folder;      // under the home folder
    const char* name;
    const char* sound;       // a sound content (halved for Damage::Half)
    const char* wrongShape;  // well-formed text of the wrong shape
    bool bundleCopy;         // replaced by the bundle's file rather than left alone
};

const DamagedFile kFiles[] = {
    {kConfigDir, "defaults.json", R"({"language": "zh-Hans", "lastSite": 2, "tradeDictionary": {"root": {}}})",
     R"(["language", "zh-Hans"])", false},
    {kDataDir, "myself.dat", R"({"myslefCodeKey": [{"CodeIndex": 1, "Code": "cu2601"}]})",
     R"({"unexpected": [1, 2, 3]})", false},
    {kDataDir, "userinfo.dat",
     R"({"kUserInfoKey": {"kUsernameKey": "trader", "kPasswordKey": "", "kSavePasswordKey": false}})",
     R"({"kUserInfoKey": 42})", false},
    {kDataDir, "tableheaders.dat", nullptr, R"({"unexpected": [1, 2, 3]})", false},
    {kDataDir, "tcolorfont.dat", R"({"$top": {"UpColor": "#ff0000", "DownColor": "#00ff00"}})",
     R"({"$top": [1, 2, 3]})", false},
    {kDataDir, "MarketInfo.xml", nullptr, R"(<?xml version="1.0" encoding="UTF-8"?><MarketInfo><Note/></MarketInfo>)",
     true},
};

struct Case {
    const DamagedFile* file;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file->name << " " << damageName(c.damage); }

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const DamagedFile& file : kFiles) {
        for (Damage damage : {Damage::Half, Damage::Empty, Damage::Random, Damage::WrongShape, Damage::Directory,
                              Damage::Fifo, Damage::LinkToDevZero})
            cases.push_back({&file, damage});
    }
    return cases;
}

// A home folder after one clean start, copied for every case.
class DamagedFilesTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        pristine_ = makeTempFolder();
        const ProbeRun first = runProbe(pristine_);
        ASSERT_TRUE(first.painted) << first.err;
    }
    static void TearDownTestSuite() { fs::remove_all(pristine_); }

    void SetUp() override {
        home_ = makeTempFolder();
        fs::copy(pristine_, home_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(home_); }

    static std::string makeTempFolder() {
        std::string pattern = (fs::temp_directory_path() / "nuvela-damage-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }

    std::string pathOf(const DamagedFile& file) const { return home_ + "/" + file.folder + "/" + file.name; }

    // Puts the damage in place of the file.
    void damage(const DamagedFile& file, Damage damage) {
        const std::string path = pathOf(file);
        fs::create_directories(home_ + "/" + file.folder);
        const std::string sound = file.sound ? file.sound : readFile(pristine_ + "/" + file.folder + "/" + file.name);
        ASSERT_FALSE(sound.empty()) << file.name << " has no sound content to damage";
        fs::remove_all(path);
        switch (damage) {
            case Damage::Half: writeFile(path, sound.substr(0, sound.size() / 2)); break;
            case Damage::Empty: writeFile(path, ""); break;
            case Damage::Random: {
                std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(file.name)));
                std::string bytes(777, '\0');
                for (char& c : bytes) c = static_cast<char>(random());
                writeFile(path, bytes);
                break;
            }
            case Damage::WrongShape: writeFile(path, file.wrongShape); break;
            case Damage::Directory:
                fs::create_directory(path);
                writeFile(path + "/inside", "kept");
                break;
            case Damage::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case Damage::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
        }
    }

    static inline std::string pristine_;
    std::string home_;
};

TEST_P(DamagedFilesTest, LoginWindowOpensAndTheFileIsKeptOrReplacedWithOneLogLine) {
    const DamagedFile& file = *GetParam().file;
    const Damage kind = GetParam().damage;
    const std::string path = pathOf(file);
    std::string before;
    ProbeRun run;
    // A loaded machine only ever makes a start slower: up to three tries, each over a
    // freshly damaged file. The start is in time when its wall time is under the budget;
    // when the machine is so busy that no try manages that, the budget holds for the
    // processor time the start used, and the wall time must still stay within a few times
    // the budget (a read that blocks costs wall time without processor time).
    bool inTime = false;
    for (int attempt = 0; attempt < 3 && !inTime; ++attempt) {
        damage(file, kind);
        before = fingerprint(path);
        run = runProbe(home_);
        ASSERT_TRUE(run.painted) << "no login window; log:\n" << run.err;
        inTime = run.millis < kLoginWindowBudgetMs;
    }
    if (!inTime) {
        EXPECT_LT(run.cpuMillis, kLoginWindowBudgetMs) << "log:\n" << run.err;
        EXPECT_LT(run.millis, 5 * kLoginWindowBudgetMs) << "log:\n" << run.err;
    }

    const bool replaced = file.bundleCopy && kind != Damage::Directory;
    if (replaced) {
        EXPECT_EQ(fingerprint(path), "file:" + readFile(std::string(kResources) + "/" + file.name));
    } else {
        EXPECT_EQ(fingerprint(path), before);
    }
    EXPECT_EQ(linesNaming(run.err, file.name), 1) << "log:\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(Startup, DamagedFilesTest, ::testing::ValuesIn(allCases()), [](const auto& info) {
    std::string name = std::string(info.param.file->name) + "_" + damageName(info.param.damage);
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

class LeftoverTemporaryFilesTest : public DamagedFilesTest {};

TEST_F(LeftoverTemporaryFilesTest, OnlyOurOwnTemporaryFilesInOurOwnFoldersAreRemoved) {
    const std::string data = home_ + "/" + kDataDir;
    const std::string config = home_ + "/" + kConfigDir;
    const std::string outside = home_ + "/Documents";
    writeFile(data + "/.myself.dat.tmp-Ab12Cd", "half an own list");
    writeFile(config + "/.defaults.json.tmp-9xYz0Q", "{\"lang");
    // Not ours: another name shape, a link with our shape, a file of our shape elsewhere.
    writeFile(data + "/.notes.tmp-1", "a user's file");
    writeFile(outside + "/.report.txt.tmp-Ab12Cd", "another program's");
    fs::create_symlink(outside + "/.report.txt.tmp-Ab12Cd", data + "/.linked.dat.tmp-Zz99Zz");

    const ProbeRun run = runProbe(home_);
    ASSERT_TRUE(run.painted) << run.err;

    EXPECT_FALSE(fs::exists(data + "/.myself.dat.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(config + "/.defaults.json.tmp-9xYz0Q"));
    EXPECT_TRUE(fs::exists(data + "/.notes.tmp-1"));
    EXPECT_TRUE(fs::is_symlink(data + "/.linked.dat.tmp-Zz99Zz"));
    EXPECT_EQ(readFile(outside + "/.report.txt.tmp-Ab12Cd"), "another program's");
    EXPECT_EQ(linesNaming(run.err, ".myself.dat.tmp-Ab12Cd"), 1);
}

}  // namespace
