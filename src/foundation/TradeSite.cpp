/*
 * Keeps the list of trade sites in one archive file and turns each record into a JSON object and
 * back. save() and load() pass the whole list through SiteListArchive under one file name and root
 * key; encode() and decode() define the form of a single record. Only the six texts are archived,
 * so a record's own array_ is not stored.
 */
#include "foundation/TradeSite.h"

#include "foundation/ArchiveText.h"
#include "foundation/SiteListArchive.h"
#include "platform/Files.h"

namespace nuvela {

namespace {

const char* const kFile = "/tradesite.dat";
const char* const kRootKey = "kTradeSitesFileKey";

// An absent text prints as (null), an empty one as nothing, so the two differ in the description.
const char* orNull(const TradeSite::Text& text) { return text ? text->c_str() : "(null)"; }

}  // namespace

TradeSite& TradeSite::getInstance() {
    // Never deleted, so the list outlives static destruction at exit.
    static TradeSite* sites = new TradeSite;
    return *sites;
}

TradeSite::TradeSite(Text name, Text ip, Text port, Text type, Text protocol, Text returnPort)
    : name_(std::move(name)), ip_(std::move(ip)), port_(std::move(port)), type_(std::move(type)),
      protocol_(std::move(protocol)), returnPort_(std::move(returnPort)) {}

void TradeSite::save(const std::string& nuvelaDir) const {
    SiteListArchive<TradeSite>::write(nuvelaDir + kFile, kRootKey, array_);
}

void TradeSite::load(const std::string& nuvelaDir) {
    if (!fileExists(nuvelaDir + kFile)) return;
    // Assigned only when the read gives a list; a failed read keeps the sites already held.
    if (auto list = SiteListArchive<TradeSite>::read(nuvelaDir + kFile, kRootKey)) array_ = std::move(*list);
}

std::string TradeSite::description() const {
    return std::string("name = ") + orNull(name_) + "  ip = " + orNull(ip_) + " port = " + orNull(port_) +
           "  type = " + orNull(type_) + "  protocol = " + orNull(protocol_);
}

nlohmann::json TradeSite::encode() const {
    nlohmann::json record = nlohmann::json::object();
    ArchiveText::put(record, "kNameKey", name_);
    ArchiveText::put(record, "kIPKey", ip_);
    ArchiveText::put(record, "kPortKey", port_);
    ArchiveText::put(record, "kTypeKey", type_);
    ArchiveText::put(record, "kProtocolKey", protocol_);
    ArchiveText::put(record, "kReturnPortKey", returnPort_);
    return record;
}

std::optional<TradeSite> TradeSite::decode(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    TradeSite site;
    // Stops at the first text that get() refuses, and the partly filled site is dropped.
    const bool ok = ArchiveText::get(record, "kNameKey", site.name_) && ArchiveText::get(record, "kIPKey", site.ip_) &&
                    ArchiveText::get(record, "kPortKey", site.port_) &&
                    ArchiveText::get(record, "kTypeKey", site.type_) &&
                    ArchiveText::get(record, "kProtocolKey", site.protocol_);
    if (!ok) return std::nullopt;
    // A later addition: a list without it, or with something else under its key, still loads.
    if (!ArchiveText::get(record, "kReturnPortKey", site.returnPort_)) site.returnPort_.reset();
    return site;
}

}  // namespace nuvela
