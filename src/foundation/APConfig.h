#pragma once
// The application settings of config.xml (element "Genernal") and the reader of the whole
// file, which also fills the quote sites (HqSite) and the trade sites (TradeSite).
#include <optional>
#include <string>

namespace nuvela {

struct XmlElement;

class APConfig {
public:
    using Text = std::optional<std::string>;

    static APConfig& getInstance();

    // Reads the bundle's config.xml into the three singletons. Every call starts from
    // empty settings and lists, so loading twice gives the same result. A malformed file
    // keeps what was read before the fault; a missing file leaves everything empty.
    // Both are logged and remembered for loginProblem().
    void load();

    // Why the login cannot start, as a message for the user; none when the first quote
    // site names a host and a socket port of 1..65535.
    std::optional<std::string> loginProblem() const;
    bool configFound() const { return configFound_; }

    // Empty texts until load(); a "Genernal" without the attribute leaves it absent.
    const Text& appUpdateUrl() const { return appUpdateUrl_; }
    const Text& appDownloadUrl() const { return appDownloadUrl_; }
    const Text& appVersion() const { return appVersion_; }
    const Text& appBuildVersion() const { return appBuildVersion_; }
    const Text& appName() const { return appName_; }
    const Text& registerUrl() const { return registerUrl_; }
    const Text& helpUrl() const { return helpUrl_; }
    const Text& phoneUrl() const { return phoneUrl_; }

private:
    APConfig();
    void reset();
    void parserDidStartElement(const XmlElement& element);

    Text appUpdateUrl_, appDownloadUrl_, appVersion_, appBuildVersion_;
    Text appName_, registerUrl_, helpUrl_, phoneUrl_;
    bool configFound_ = false;
};

}  // namespace nuvela
