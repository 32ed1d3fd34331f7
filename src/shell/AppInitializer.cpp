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
    const std::optional<std::string> stored = readWholeFile(versionFile);
    const std::string bundle = APConfig::getInstance().appBuildVersion().value_or("");
    if (stored && !isNewerBuild(bundle, *stored)) return;
    // Record the new build first: when even that cannot be written, the wipe is skipped,
    // so a read-only folder is not wiped again at every start.
    if (!writeBuildVersion(directory)) return;
    nlog("data directory from an older build: starting from the defaults");
    APUtils::removeAllFilesInDirectory(directory);
    writeBuildVersion(directory);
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
