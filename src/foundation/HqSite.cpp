#include "foundation/HqSite.h"

#include "foundation/ArchiveText.h"
#include "foundation/SiteListArchive.h"
#include "foundation/SitePort.h"
#include "platform/Files.h"

namespace nuvela {

namespace {

const char* const kSitesFile = "/hqSiteV3.dat";
const char* const kSitesV2File = "/hqSiteV2.dat";
const char* const kSitesRootKey = "HqSiteFile";
const char* const kSitesV2RootKey = "HqSiteFileV2";

const char* orNull(const HqSite::Text& text) { return text ? text->c_str() : "(null)"; }

}  // namespace

HqSite& HqSite::getInstance() {
    static HqSite* sites = new HqSite;
    return *sites;
}

HqSite::HqSite(Text name, Text siteIp, Text socketPort, Text httpPort, Text stockIp, Text stockPort)
    : siteName_(std::move(name)),
      siteIp_(std::move(siteIp)),
      siteSocketPort_(std::move(socketPort)),
      siteHttpPort_(std::move(httpPort)),
      siteStockIp_(std::move(stockIp)),
      siteStockPort_(std::move(stockPort)) {}

bool HqSite::isUsableForLogin() const {
    return siteIp_ && !siteIp_->empty() && SitePort::parse(siteSocketPort_).has_value();
}

void HqSite::saveHqSiteFile(const std::string& nuvelaDir) const {
    SiteListArchive<HqSite>::write(nuvelaDir + kSitesFile, kSitesRootKey, arrayHqSite_);
    SiteListArchive<HqSite>::write(nuvelaDir + kSitesV2File, kSitesV2RootKey, arrayHqSiteV2_);
}

void HqSite::loadHqSiteFile(const std::string& nuvelaDir) {
    if (!fileExists(nuvelaDir + kSitesFile)) {
        saveHqSiteFile(nuvelaDir);
        return;
    }
    if (auto list = SiteListArchive<HqSite>::read(nuvelaDir + kSitesFile, kSitesRootKey)) {
        arrayHqSite_ = std::move(*list);
    }
    if (fileExists(nuvelaDir + kSitesV2File)) {
        if (auto list = SiteListArchive<HqSite>::read(nuvelaDir + kSitesV2File, kSitesV2RootKey)) {
            arrayHqSiteV2_ = std::move(*list);
        }
    }
}

std::string HqSite::description() const {
    return std::string("name = ") + orNull(siteName_) + " ; ip = " + orNull(siteIp_) +
           " ; socketPort = " + orNull(siteSocketPort_) + "  ; httpPort = " + orNull(siteHttpPort_) +
           " ; stockIp = " + orNull(siteStockIp_) + " stockPort = " + orNull(siteStockPort_);
}

nlohmann::json HqSite::encode() const {
    nlohmann::json record = nlohmann::json::object();
    ArchiveText::put(record, "SiteName", siteName_);
    ArchiveText::put(record, "SiteIp", siteIp_);
    ArchiveText::put(record, "SiteSocketPort", siteSocketPort_);
    ArchiveText::put(record, "SiteHttpPort", siteHttpPort_);
    ArchiveText::put(record, "SiteStockIp", siteStockIp_);
    ArchiveText::put(record, "siteStockPort", siteStockPort_);
    return record;
}

std::optional<HqSite> HqSite::decode(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    HqSite site;
    const bool ok = ArchiveText::get(record, "SiteName", site.siteName_) &&
                    ArchiveText::get(record, "SiteIp", site.siteIp_) &&
                    ArchiveText::get(record, "SiteSocketPort", site.siteSocketPort_) &&
                    ArchiveText::get(record, "SiteHttpPort", site.siteHttpPort_) &&
                    ArchiveText::get(record, "SiteStockIp", site.siteStockIp_) &&
                    ArchiveText::get(record, "siteStockPort", site.siteStockPort_);
    if (!ok) return std::nullopt;
    return site;
}

}  // namespace nuvela
