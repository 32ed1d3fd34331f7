#include "foundation/catalogue/BundledFile.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace nuvela {

BundledFile::BundledFile(std::optional<std::string> bundlePath, std::optional<std::string> dataPath, Check isWhole)
    : bundlePath_(std::move(bundlePath)), dataPath_(std::move(dataPath)), isWhole_(std::move(isWhole)) {}

std::optional<std::string> BundledFile::read() const {
    auto copy = readCopy();
    if (!copy) return readBundleAndCopy();
    if (!isWhole_ || isWhole_(*copy)) return copy;
    // A damaged copy gives way to a whole bundle file; when the bundle file is no better,
    // the copy is read as it is (its reader copes with short files).
    auto bundle = bundlePath_ ? readWholeFile(*bundlePath_) : std::nullopt;
    if (!bundle || !isWhole_(*bundle)) return copy;
    nlog("%s: damaged copy, replaced by the bundle file", dataPath_->c_str());
    writeFileAtomically(*dataPath_, *bundle);
    return bundle;
}

std::optional<std::string> BundledFile::readCopy() const {
    if (!dataPath_ || !fileExists(*dataPath_)) return std::nullopt;
    return readWholeFile(*dataPath_);
}

std::optional<std::string> BundledFile::readBundleAndCopy() const {
    if (!bundlePath_) return std::nullopt;
    auto bytes = readWholeFile(*bundlePath_);
    if (!bytes) return std::nullopt;
    if (dataPath_) writeFileAtomically(*dataPath_, *bytes);  // a failed copy is retried next time
    return bytes;
}

}  // namespace nuvela
