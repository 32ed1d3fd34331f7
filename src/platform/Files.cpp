#include "platform/Files.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace nuvela {

namespace {

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a finished rename durable: the new directory entry is on disk once this returns.
bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A temporary file next to the target, removed on destruction unless committed.
class TempFile {
public:
    explicit TempFile(const std::string& target)
        : path_(parentOf(target) + "/." + baseNameOf(target) + ".tmp-XXXXXX") {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (fd_ >= 0 || closed_) {
            if (!committed_) ::unlink(path_.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool closeFile() {
        const int fd = fd_;
        fd_ = -1;
        closed_ = true;
        return ::close(fd) == 0;
    }
    void commit() { committed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool closed_ = false;
    bool committed_ = false;
};

bool fail(const std::string& path, const char* step) {
    nlog("writeFileAtomically: %s: %s failed: %s", path.c_str(), step, std::strerror(errno));
    return false;
}

}  // namespace

bool writeAllBytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}


bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    TempFile temp(path);
    if (!temp.opened()) return fail(path, "create");
    // Explicit fchmod: the mode holds whatever the umask is (0600 files must not widen).
    if (::fchmod(temp.fd(), mode) != 0) return fail(path, "chmod");
    if (!writeAllBytes(temp.fd(), bytes.data(), bytes.size())) return fail(path, "write");
    if (::fsync(temp.fd()) != 0) return fail(path, "fsync");
    if (!temp.closeFile()) return fail(path, "close");
    if (::rename(temp.path().c_str(), path.c_str()) != 0) return fail(path, "rename");
    temp.commit();
    if (!syncDirectory(parentOf(path))) nlog("writeFileAtomically: %s: folder fsync failed", path.c_str());
    return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string content;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return "/";
}

}  // namespace nuvela
