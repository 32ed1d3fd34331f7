#include "foundation/catalogue/BundledFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace nuvela {

BundledFile::BundledFile(std::optional<std::string> bundlePath, std::optional<std::string> dataPath, Check isWhole)
    : bundlePath_(std::move(bundlePath)), dataPath_(std::move(dataPath)), isWhole_(std::move(isWhole)) {}

std::optional<std::string> BundledFile::read() const {
    if (auto copy = readCopy()) return copy;
    return readBundleAndCopy();
}

std::optional<std::string> BundledFile::readCopy() const {
    if (!dataPath_ || !fileExists(*dataPath_)) return std::nullopt;
    auto bytes = readWholeFile(*dataPath_);
    if (bytes && (!isWhole_ || isWhole_(*bytes))) return bytes;
    nlog("%s: damaged copy, using the bundle file", dataPath_->c_str());
    return std::nullopt;
}

std::optional<std::string> BundledFile::readBundleAndCopy() const {
    if (!bundlePath_) return std::nullopt;
    auto bytes = readWholeFile(*bundlePath_);
    if (!bytes) return std::nullopt;
    if (dataPath_) writeFileAtomically(*dataPath_, *bytes);  // a failed copy is retried next time
    return bytes;
}

}  // namespace nuvela
