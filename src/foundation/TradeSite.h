#pragma once
// Broker trade servers. One class in two roles: a site record (the five texts of a
// "site" element of config.xml, each absent when the element lacks it, and the port of
// the site's trade-return push, which the server editor sets) and the singleton whose
// list the trade login dialog offers and the server windows edit.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace nuvela {

class TradeSite {
public:
    using Text = std::optional<std::string>;
    using List = std::vector<std::shared_ptr<TradeSite>>;

    static TradeSite& getInstance();

    TradeSite() = default;
    TradeSite(Text name, Text ip, Text port, Text type, Text protocol, Text returnPort = std::nullopt);

    const Text& name() const { return name_; }
    const Text& ip() const { return ip_; }
    const Text& port() const { return port_; }          // text; SitePort::parse at use
    const Text& type() const { return type_; }          // broker back end ("hs", "zss" ...)
    const Text& protocol() const { return protocol_; }  // "tcp" or "http"
    // The trade-return push's port as typed in the server editor; absent or empty: 2002.
    // Stored under a key of its own, so lists written before it existed still load.
    const Text& returnPort() const { return returnPort_; }
    void setName(Text v) { name_ = std::move(v); }
    void setIp(Text v) { ip_ = std::move(v); }
    void setPort(Text v) { port_ = std::move(v); }
    void setType(Text v) { type_ = std::move(v); }
    void setProtocol(Text v) { protocol_ = std::move(v); }
    void setReturnPort(Text v) { returnPort_ = std::move(v); }

    // Records of "site", in file order.
    List& array() { return array_; }
    const List& array() const { return array_; }

    // The list into "tradesite.dat" of the data directory.
    void save(const std::string& nuvelaDir) const;
    // When "tradesite.dat" exists and decodes, the list is replaced by the file's list.
    void load(const std::string& nuvelaDir);

    std::string description() const;

    nlohmann::json encode() const;
    static std::optional<TradeSite> decode(const nlohmann::json& record);

private:
    Text name_, ip_, port_, type_, protocol_, returnPort_;
    List array_;
};

}  // namespace nuvela
