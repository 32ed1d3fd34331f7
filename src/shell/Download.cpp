/*
 * Asks the update URL for a date and fetches the image only when that date is later than the
 * configured one. The check runs first inside download, so an empty URL, a failed request or a
 * status other than 200 ends it before the image is requested. No state is kept between calls.
 */
#include "shell/Download.h"

#include "foundation/APConfig.h"
#include "foundation/APUtils.h"
#include "platform/Files.h"
#include "platform/Http.h"

#include <QStandardPaths>

namespace nuvela {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

APUtils::Date dateOrEpoch(const std::string& text) {
    return APUtils::dateFromString(text, Download::kDateFormat).value_or(APUtils::Date{});
}

}  // namespace

bool Download::isNeedUpdate() {
    const APConfig& config = APConfig::getInstance();
    const std::string url = config.appUpdateUrl().value_or("");
    if (url.empty()) return false;
    const HttpResponse response = httpGet(url);
    if (!response.ok() || response.status != 200) return false;
    return announcesNewerRelease(response.body, config.appVersion().value_or(""));
}

bool Download::announcesNewerRelease(const std::string& body, const std::string& currentVersion) {
    // A body of "2024-05-02\n" against "2024-05-01" gives true, and the same day gives false. An
    // unreadable body becomes the epoch, so it does not announce a release over a configured date
    // from 1970 on.
    return dateOrEpoch(trimmed(body)) > dateOrEpoch(currentVersion);
}

bool Download::download(const std::string& desktopDirectory) {
    if (!isNeedUpdate()) return false;
    const std::string url = APConfig::getInstance().appDownloadUrl().value_or("");
    if (url.empty()) return false;
    const HttpResponse response = httpDownloadToFile(url, desktopDirectory + "/" + kImageName);
    return response.ok() && response.status == 200;
}

std::string Download::desktopDirectory() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && makeDirectories(desktop.toStdString())) return desktop.toStdString();
    return homeDirectory();
}

}  // namespace nuvela
