#pragma once
// Quote sites. One class in two roles: a site record (the six texts of a "hqSitItem" or
// "hqSitItemV2" element of config.xml, each absent when the element lacks it) and the
// singleton that holds the two lists. Only the singleton's lists are used.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class HqSite {
public:
    using Text = std::optional<std::string>;
    using List = std::vector<std::shared_ptr<HqSite>>;

    static HqSite& getInstance();

    HqSite() = default;
    HqSite(Text name, Text siteIp, Text socketPort, Text httpPort, Text stockIp, Text stockPort);

    const Text& siteName() const { return siteName_; }
    const Text& siteIp() const { return siteIp_; }
    const Text& siteSocketPort() const { return siteSocketPort_; }
    const Text& siteHttpPort() const { return siteHttpPort_; }
    const Text& siteStockIp() const { return siteStockIp_; }
    const Text& siteStockPort() const { return siteStockPort_; }
    void setSiteName(Text v) { siteName_ = std::move(v); }
    void setSiteIp(Text v) { siteIp_ = std::move(v); }
    void setSiteSocketPort(Text v) { siteSocketPort_ = std::move(v); }
    void setSiteHttpPort(Text v) { siteHttpPort_ = std::move(v); }
    void setSiteStockIp(Text v) { siteStockIp_ = std::move(v); }
    void setSiteStockPort(Text v) { siteStockPort_ = std::move(v); }

    // Records of "hqSitItem" and "hqSitItemV2", in file order.
    List& arrayHqSite() { return arrayHqSite_; }
    const List& arrayHqSite() const { return arrayHqSite_; }
    List& arrayHqSiteV2() { return arrayHqSiteV2_; }
    const List& arrayHqSiteV2() const { return arrayHqSiteV2_; }

    // A site the boot login can use: a host and a socket port of 1..65535.
    bool isUsableForLogin() const;


    std::string description() const;

    // Archive form of one record.

private:
    Text siteName_, siteIp_, siteSocketPort_, siteHttpPort_, siteStockIp_, siteStockPort_;
    List arrayHqSite_, arrayHqSiteV2_;
};

}  // namespace nuvela
