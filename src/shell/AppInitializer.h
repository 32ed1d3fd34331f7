#pragma once
// The one-time start-up preparation, run by the login view before its form exists:
// configuration, data directory with the build-version check, own list, catalogue,
// columns, table colours and font, indicator menu and the saved login, in that order.
#include <cstddef>
#include <optional>
#include <string>

namespace nuvela {

class AppInitializer {
public:
    static constexpr const char* kBuildVersionFile = "buildversion.dat";
    static constexpr const char* kBuildVersionFormat = "yyyy-MM-dd HH:mm:ss";
    // A version file larger than this is damaged (the version is 19 bytes).
    static constexpr std::size_t kBuildVersionCap = 4096;

    static void initApp();
    // Creates or checks the data directory, and starts afresh when the bundle's build is
    // newer than the one recorded there, none is recorded, or the version file is damaged
    // (empty, not a version, too large, not a regular file, unreadable). Starting afresh
    // deletes nothing: the whole folder is moved aside, next to it with the time in its
    // name, and a fresh one begins; a recorded date may be wrong (a bit flip, a restored
    // backup), and the user's own list and saved login must survive it.
    static void prepareDataDirectory();
    // Removes the temporary files that a run killed in the middle of a save left in the
    // data directory and the defaults folder.
    static void removeLeftoverTemporaryFiles();
    // True when the bundle's build date is strictly later than the stored one; a text that
    // does not parse counts as 1970-01-01 00:00:00 UTC.
    static bool isNewerBuild(const std::string& bundleVersion, const std::string& storedVersion);
    static bool isBuildVersion(const std::string& text);  // "yyyy-MM-dd HH:mm:ss"

private:
    // Moves the folder aside and begins a fresh one holding the bundle's version; one log
    // line gives the reason and where the folder went.
    static void startAfresh(const std::string& directory, const std::string& reason);
    // Renames the folder to "<folder>-kept-yyyyMMdd-HHmmss" (a number added when taken);
    // the new name, or none when it could not be moved.
    static std::optional<std::string> moveAside(const std::string& directory);
};

}  // namespace nuvela
