#pragma once
// A file shipped in the bundle and kept in the data directory: the first use copies the
// bundle file there (atomically) and later uses read the copy, which is never refreshed
// from the bundle. A copy that cannot be read (not a regular file, over the cap) or fails
// its check (a code table whose size disagrees with its record count, a market file that
// does not parse) is replaced by the bundle file when that one passes, with one log line
// naming the copy; a folder in the copy's place is left alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

class BundledFile {
public:
    using Check = std::function<bool(std::string_view bytes)>;

    // bundlePath: the bundle resource (none when the bundle lacks it); dataPath: the copy
    // in the data directory (none when there is no data directory yet).
    BundledFile(std::optional<std::string> bundlePath, std::optional<std::string> dataPath, Check isWhole = {});

    // The bytes to use; none when neither the copy nor the bundle file can be read.
    std::optional<std::string> read() const;

private:
    bool passes(const std::string& bytes) const;
    std::optional<std::string> readBundle() const;
    std::optional<std::string> readBundleAndCopy() const;

    std::optional<std::string> bundlePath_;
    std::optional<std::string> dataPath_;
    Check isWhole_;
};

}  // namespace nuvela
