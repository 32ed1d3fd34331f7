#pragma once
// Where the news comes from: the first second-generation quote site of config.xml. Its
// socket port serves the headline list, its HTTP port (8080 when the site names none)
// the articles.
#include <cstdint>
#include <optional>
#include <string>

namespace nuvela {

struct NewsSite {
    static constexpr int32_t kDefaultHttpPort = 8080;

    std::string host;
    int32_t port = 0;
    int32_t httpPort = kDefaultHttpPort;

    // The first site of the list, or none when there is no site, its host is not a plain
    // host name or address (letters, digits, dots, hyphens) or its socket port is not a
    // number in 1..65535.
    static std::optional<NewsSite> fromConfig();
    // "http://host:port/?id1=" followed by the percent-encoded article id.
    std::string articleUrl(const std::string& articleId) const;
};

}  // namespace nuvela
