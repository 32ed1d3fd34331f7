#pragma once
// The update check: asks the update server for the date of the newest release and, when
// it is later than the configured release date, downloads the installer image as
// "nuvela.dmg" into the Desktop folder. Blocking and bounded by the HTTP deadlines; the
// login view runs it off the GUI thread. Any failure answers false.
#include <string>

namespace nuvela {

class Download {
public:
    static constexpr const char* kImageName = "nuvela.dmg";
    static constexpr const char* kDateFormat = "yyyy-MM-dd";

    // True when the server's date (the trimmed body of a 200 answer) is later than the
    // configured release date; a text that does not parse counts as 1970-01-01.
    static bool isNeedUpdate();
    // The comparison itself: the answer's body (trimmed) against the configured date.
    static bool announcesNewerRelease(const std::string& body, const std::string& currentVersion);
    // isNeedUpdate, then the installer streamed to `desktopDirectory`/nuvela.dmg (through a
    // temporary file, renamed when whole); true only when it was written.
    static bool download(const std::string& desktopDirectory);
    // The Desktop folder, created when missing; the home folder when that fails. GUI thread.
    static std::string desktopDirectory();
};

}  // namespace nuvela
