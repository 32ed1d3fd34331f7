#include "shell/AppInitializer.h"

#include "foundation/APConfig.h"
#include "foundation/APIndicator.h"
#include "foundation/APUtils.h"
#include "foundation/TableHeader.h"
#include "foundation/catalogue/APData.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "shell/kit/TableFontAndColor.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace nuvela {

namespace {

APUtils::Date parsedOrEpoch(const std::string& text) {
    return APUtils::dateFromString(text, AppInitializer::kBuildVersionFormat).value_or(APUtils::Date{});
}

bool writeBuildVersion(const std::string& directory) {
    const std::string version = APConfig::getInstance().appBuildVersion().value_or("");
    return writeFileAtomically(directory + "/" + AppInitializer::kBuildVersionFile, version);
}

}  // namespace

bool AppInitializer::isNewerBuild(const std::string& bundleVersion, const std::string& storedVersion) {
    return parsedOrEpoch(bundleVersion) > parsedOrEpoch(storedVersion);
}

void AppInitializer::prepareDataDirectory() {
    APData& data = APData::getInstance();
    if (data.prepareDataDirectory() != APData::DataDirectory::Existing) {
        writeBuildVersion(data.nuvelaDir());  // a failure is ignored
        return;
    }
    const std::string directory = data.nuvelaDir();
    const std::string versionFile = directory + "/" + kBuildVersionFile;
    const std::string bundle = APConfig::getInstance().appBuildVersion().value_or("");
    ReadFailure why = ReadFailure::None;
    const std::optional<std::string> stored = readWholeFile(versionFile, kBuildVersionCap, &why);
    if (stored && isBuildVersion(*stored)) {
        // A sound date may still be wrong (a bit flip, a restored backup): the folder is
        // kept whole all the same.
        if (isNewerBuild(bundle, *stored))
            startAfresh(directory, versionFile + " names an older build (" + *stored + ")");
        return;
    }
    struct stat entry {};
    const bool absent = ::lstat(versionFile.c_str(), &entry) != 0 && errno == ENOENT;  // a dangling link is damage
    if (!stored && absent) {
        startAfresh(directory, versionFile + " is missing (a folder of an older build)");
        return;
    }
    const std::string damage = stored ? "does not hold a build version" : describe(why);
    if (!isBuildVersion(bundle)) {
        // A bundle without a usable version never starts afresh (and could not record it).
        nlog("%s is damaged (%s); the data folder stays as it is", versionFile.c_str(), damage.c_str());
        return;
    }
    startAfresh(directory, versionFile + " is damaged (" + damage + ")");
}

bool AppInitializer::isBuildVersion(const std::string& text) {
    return APUtils::dateFromString(text, kBuildVersionFormat).has_value();
}

void AppInitializer::startAfresh(const std::string& directory, const std::string& reason) {
    const std::optional<std::string> keptAt = moveAside(directory);
    if (!keptAt) {
        // Nothing is deleted without a copy: the folder stays in use, and the bundle's
        // version is recorded so that the next start does not try again.
        nlog("%s; the data folder cannot be moved aside and stays in use", reason.c_str());
        writeBuildVersion(directory);
        return;
    }
    nlog("%s; the data folder is kept as %s and a fresh one begins", reason.c_str(), keptAt->c_str());
    if (!makeDirectories(directory)) {
        APData::getInstance().prepareDataDirectory();  // falls back to the home folder as on a first start
        return;
    }
    writeBuildVersion(directory);
}

std::optional<std::string> AppInitializer::moveAside(const std::string& directory) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = directory + "-kept-" + stamp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        struct stat existing {};
        if (::lstat(target.c_str(), &existing) == 0) continue;  // never over anything already there
        if (::rename(directory.c_str(), target.c_str()) == 0) return target;
        if (errno != EEXIST && errno != ENOTEMPTY) return std::nullopt;
    }
    return std::nullopt;
}

void AppInitializer::removeLeftoverTemporaryFiles() {
    const std::string directory = APData::getInstance().nuvelaDir();
    // Only in folders of our own: never in the home folder the data directory may fall back to.
    if (!directory.empty() && directory != homeDirectory()) nuvela::removeLeftoverTemporaryFiles(directory);
    const std::string defaults = UserDefaults::getInstance().path();
    nuvela::removeLeftoverTemporaryFiles(defaults.substr(0, defaults.find_last_of('/')));
}

void AppInitializer::initApp() {
    APConfig::getInstance().load();
    prepareDataDirectory();
    removeLeftoverTemporaryFiles();
    APData& data = APData::getInstance();
    data.setArrayMyself({});
    data.loadMyselfCodeFile();
    data.setSearchCode("");
    data.setCodeSelectArray({});
    // The catalogue's archives are written later, off the GUI thread, so that nothing
    // between the start and the login window's first paint waits for the disk.
    CodeTableV3::getInstance().setArchivesDeferred(true);
    CodeTableV3::getInstance().load();
    TableHeader::getInstance().loadHeadersFile(data.nuvelaDir());
    TableFontAndColor::share().load();
    APIndicator& indicators = APIndicator::getInstance();
    indicators.load();
    data.setCurrentSelectIndicator(indicators.getKLineIndicatorByIndex(0));
    data.loadUserInfo();
}

}  // namespace nuvela
