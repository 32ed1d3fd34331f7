/*
 * Replaces files so that a reader finds either the old content or the new, reads them under a size
 * cap and a type check, and offers helpers for paths and folders. writeFileAtomically fills a
 * TempFile beside the target, syncs it, renames it and then syncs the folder; the TempFile
 * destructor clears up after an early return. removeLeftoverTemporaryFiles handles what a killed
 * run could not, recognising the names by the pattern TempFile gives them, so the two must change
 * together.
 */
#include "platform/Files.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace nuvela {

namespace {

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
        // mkostemp fills in the six X in place, so path_ holds the real name from here on. On
        // failure fd_ is -1 and closed_ false, and the destructor leaves the disk alone.
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        // Either condition shows that this object created the file; otherwise path_ names nothing
        // it may unlink.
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
        // Cleared before the close, so the destructor cannot close the same number again after
        // another thread has been given it. closed_ keeps the unlink in force.
        fd_ = -1;
        closed_ = true;
        return ::close(fd) == 0;
    }
    // To be called once the rename has succeeded: the temporary name is then gone.
    void commit() { committed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool closed_ = false;
    bool committed_ = false;
};

// Names the folder only: some file names carry an account (the statements).
bool fail(const std::string& path, const char* step) {
    // Reports errno, so it has to be called straight after the step that failed.
    nlog("writeFileAtomically: a file in %s: %s failed: %s", parentOf(path).c_str(), step, std::strerror(errno));
    return false;
}

}  // namespace

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A path ending in a slash has an empty last part: "a/b/" splits into "a/b" and "".
std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAllBytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A count of 0 is a failure too, since retrying without progress could loop for ever.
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
    // The bytes must reach the disk before the rename, or a crash could leave the target's name on
    // an empty or partial file.
    if (::fsync(temp.fd()) != 0) return fail(path, "fsync");
    // Some file systems report a write error only at close, so it is checked while the old file is
    // still in place.
    if (!temp.closeFile()) return fail(path, "close");
    if (::rename(temp.path().c_str(), path.c_str()) != 0) return fail(path, "rename");
    temp.commit();
    // The new file already stands under its name, so a failed folder sync is logged and the write
    // still counts as done.
    if (!syncDirectory(parentOf(path))) nlog("writeFileAtomically: folder fsync of %s failed", parentOf(path).c_str());
    return true;
}

const char* describe(ReadFailure failure) {
    switch (failure) {
        case ReadFailure::None: return "read";
        case ReadFailure::Missing: return "missing";
        case ReadFailure::NotRegularFile: return "not a regular file";
        case ReadFailure::TooLarge: return "larger than its cap";
        case ReadFailure::Unreadable: return "unreadable";
    }
    return "unreadable";
}

std::optional<std::string> readWholeFile(const std::string& path, std::size_t cap, ReadFailure* why) {
    const auto failed = [why](ReadFailure failure) -> std::optional<std::string> {
        if (why) *why = failure;
        return std::nullopt;
    };
    if (why) *why = ReadFailure::None;
    // O_NONBLOCK: opening a FIFO with no writer must not wait; the type check follows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failed(errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable);
    struct stat st {};
    // Asks the open descriptor rather than the path, so the file checked is the one read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(ReadFailure::NotRegularFile);
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        ::close(fd);
        return failed(ReadFailure::TooLarge);
    }
    // Read straight into the text, as long as the file said it was; a file that grew while
    // being read is taken on in pieces, up to the cap.
    std::string content(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t filled = 0;
    char more[4096];
    for (;;) {
        // A file of 10 bytes fills the buffer on the first read; the second goes into `more`,
        // returns 0 and ends the loop. A file that reports size 0 but has content, as under /proc,
        // is read wholly through `more`.
        const bool full = filled == content.size();
        char* into = full ? more : content.data() + filled;
        const ssize_t n = ::read(fd, into, full ? sizeof more : content.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return failed(ReadFailure::Unreadable);
        }
        if (n == 0) break;
        if (full) content.append(more, static_cast<std::size_t>(n));
        filled += static_cast<std::size_t>(n);
        if (filled > cap) {  // grew while being read
            ::close(fd);
            return failed(ReadFailure::TooLarge);
        }
    }
    ::close(fd);
    // A file that shrank gave fewer bytes than its size promised; the zeros left at the end are
    // cut off.
    content.resize(filled);
    return content;
}

bool isTemporaryFileName(const std::string& name) {
    static constexpr std::string_view kMarker = ".tmp-";
    constexpr std::size_t kSuffix = 6;
    // The shortest match has 13 characters: the dot, one of the target's name, 5 of marker and 6
    // of suffix. In ".a.tmp-Ab12Cd" the marker is then looked for at 13 - 6 - 5 = 2.
    if (name.size() < 1 + 1 + kMarker.size() + kSuffix || name[0] != '.') return false;
    const std::size_t marker = name.size() - kSuffix - kMarker.size();
    if (std::string_view(name).substr(marker, kMarker.size()) != kMarker) return false;
    for (std::size_t i = name.size() - kSuffix; i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

int removeLeftoverTemporaryFiles(const std::string& folder) {
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return 0;
    // Names are gathered first and unlinked after closedir, so the folder does not change under
    // readdir.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!isTemporaryFileName(name)) continue;
        struct stat st {};
        // lstat: a link with the name is not ours, and what it points at is never touched.
        if (::fstatat(::dirfd(directory), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            leftovers.push_back(name);
    }
    ::closedir(directory);
    int removed = 0;
    for (const std::string& name : leftovers) {
        const std::string path = folder + "/" + name;
        if (::unlink(path.c_str()) == 0) {
            ++removed;
            nlog("%s: left by an interrupted write, removed", path.c_str());
        }
    }
    return removed;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a dangling link counts as absent, while a folder counts as existing.
    return ::stat(path.c_str(), &st) == 0;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // The search starts at 1 to pass over the leading slash of an absolute path. "/a/b" makes "/a"
    // and then, with slash at npos, the whole "/a/b".
    for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST also comes back for a plain file of that name; the stat at the end tells the two
        // apart.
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
    // A user without an entry gives 0 with a null result, hence both tests. pw_dir points into
    // buffer and is copied into the returned string before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return "/";
}

}  // namespace nuvela
