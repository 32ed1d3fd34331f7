/*
 * Collects server entries and user attributes through chained calls and joins them into one XML
 * document in text(), which changes nothing and may be called repeatedly. Values are escaped, but
 * attribute names go in as given. The result is still UTF-8 or whatever the caller passed in,
 * although the declaration names GB2312; conversion is left to the caller.
 */
#include "support/boot/BootConfigXml.h"

namespace nuvela {

namespace {

std::string escaped(const std::string& value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
        // Each input character is replaced once, so A&lt; becomes A&amp;lt; and reads back
        // unchanged.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

BootConfigXml& BootConfigXml::addServer(const std::string& host, int port, const std::string& serverType,
                                        const std::string& regCode) {
    mServers.push_back("<server Host=\"" + escaped(host) + "\" Port=\"" + std::to_string(port) + "\" ServerType=\"" +
                       escaped(serverType) + "\" RegCode=\"" + escaped(regCode) + "\"/>");
    return *this;
}

BootConfigXml& BootConfigXml::setUserInfo(std::map<std::string, std::string> attributes) {
    mUserInfo = std::move(attributes);
    // Kept apart from the map so that an empty map still yields a userinfo element.
    mHasUserInfo = true;
    return *this;
}

std::string BootConfigXml::text() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<config>\n<servers>\n";
    for (const auto& server : mServers) xml += server + "\n";
    xml += "</servers>\n";
    if (mHasUserInfo) {
        xml += "<userinfo";
        for (const auto& [name, value] : mUserInfo) xml += " " + name + "=\"" + escaped(value) + "\"";
        xml += "/>\n";
    }
    xml += "</config>\n";
    return xml;
}

}  // namespace nuvela
