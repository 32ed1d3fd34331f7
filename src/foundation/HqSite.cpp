/*
 * Builds site records from texts that may be absent, tests whether one can serve a login, and
 * holds the one instance shared by the process.
 */
#include "foundation/HqSite.h"

#include "foundation/SitePort.h"

namespace nuvela {

namespace {

// The pointer belongs to the text passed in, so it must be used while that text lives.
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

// An absent host and an empty one both fail, and the port text must parse, so "80a" or "0" fails
// too.
bool HqSite::isUsableForLogin() const {
    return siteIp_ && !siteIp_->empty() && SitePort::parse(siteSocketPort_).has_value();
}

std::string HqSite::description() const {
    return std::string("name = ") + orNull(siteName_) + " ; ip = " + orNull(siteIp_) +
           " ; socketPort = " + orNull(siteSocketPort_) + "  ; httpPort = " + orNull(siteHttpPort_) +
           " ; stockIp = " + orNull(siteStockIp_) + " stockPort = " + orNull(siteStockPort_);
}

}  // namespace nuvela
