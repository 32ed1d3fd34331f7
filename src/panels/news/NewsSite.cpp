/*
 * Derives the news server's address from the configured sites and builds article links from it.
 * fromConfig() checks the text fields before copying them, so articleUrl() can join host and port
 * as they are and escapes just the article id.
 */
#include "panels/news/NewsSite.h"

#include "foundation/HqSite.h"
#include "platform/Http.h"

#include <charconv>

namespace nuvela {

namespace {

std::optional<int32_t> portOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int32_t port = 0;
    const char* end = text->data() + text->size();
    // Parsing stops at the first non-digit without an error: "80a" yields 80 with rest at the "a",
    // so rest must also reach the end. A number too large for int32_t does report an error.
    const auto [rest, error] = std::from_chars(text->data(), end, port);
    if (error != std::errc() || rest != end || port < 1 || port > 65535) return std::nullopt;
    return port;
}

// A host name or an IPv4 address: letters, digits, dots and hyphens. Anything else (a
// slash, "@", "?", ":") would let the article address point somewhere other than the
// news server.
bool isPlainHost(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

std::optional<NewsSite> NewsSite::fromConfig() {
    const auto& sites = HqSite::getInstance().arrayHqSiteV2();
    if (sites.empty() || !sites.front()) return std::nullopt;
    const HqSite& site = *sites.front();
    const auto port = portOf(site.siteSocketPort());
    if (!site.siteIp() || !isPlainHost(*site.siteIp()) || !port) return std::nullopt;
    NewsSite news;
    news.host = *site.siteIp();
    news.port = *port;
    // An absent or unusable HTTP port falls back to the default, whereas a bad socket port rejects
    // the whole site.
    news.httpPort = portOf(site.siteHttpPort()).value_or(kDefaultHttpPort);
    return news;
}

std::string NewsSite::articleUrl(const std::string& articleId) const {
    return "http://" + host + ":" + std::to_string(httpPort) + "/?id1=" + percentEncode(articleId);
}

}  // namespace nuvela
