#include "foundation/catalogue/BundledFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <sys/stat.h>

namespace nuvela {

namespace {

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

BundledFile::BundledFile(std::optional<std::string> bundlePath, std::optional<std::string> dataPath, Check isWhole)
    : bundlePath_(std::move(bundlePath)), dataPath_(std::move(dataPath)), isWhole_(std::move(isWhole)) {}

bool BundledFile::passes(const std::string& bytes) const { return !isWhole_ || isWhole_(bytes); }

std::optional<std::string> BundledFile::read() const {
    if (!dataPath_) return readBundle();
    ReadFailure why = ReadFailure::None;
    auto copy = readWholeFile(*dataPath_, kBundleFileCap, &why);
    if (copy && passes(*copy)) return copy;
    if (why == ReadFailure::Missing) return readBundleAndCopy();
    const char* damage = copy ? "damaged copy" : describe(why);
    // A damaged copy gives way to a whole bundle file; when the bundle file is no better,
    // the copy is read as it is (its reader copes with short files).
    auto bundle = readBundle();
    if (!bundle || !passes(*bundle)) {
        // A readable copy is used as it is and its reader reports what is wrong with it.
        if (!copy) nlog("%s: %s, and the bundle has no file to use instead", dataPath_->c_str(), damage);
        return copy;
    }
    if (isFolder(*dataPath_)) {  // somebody's folder: never removed, the bundle file serves
        nlog("%s: %s, left as it is; the bundle file is used", dataPath_->c_str(), damage);
        return bundle;
    }
    nlog("%s: %s, replaced by the bundle file", dataPath_->c_str(), damage);
    writeFileAtomically(*dataPath_, *bundle);
    return bundle;
}

std::optional<std::string> BundledFile::readBundle() const {
    if (!bundlePath_) return std::nullopt;
    return readWholeFile(*bundlePath_, kBundleFileCap);
}

std::optional<std::string> BundledFile::readBundleAndCopy() const {
    auto bytes = readBundle();
    if (!bytes) return std::nullopt;
    if (dataPath_) writeFileAtomically(*dataPath_, *bytes);  // a failed copy is retried next time
    return bytes;
}

}  // namespace nuvela
