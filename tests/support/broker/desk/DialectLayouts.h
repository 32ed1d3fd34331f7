#pragma once
// Every Param layout a broker type's gateway accepts, with the path it is served under
// over HTTP. Written from the gateways' side: these tables are the check on the client's
// codecs, so they share nothing with them.
#include "support/broker/desk/DeskOperation.h"
#include "support/broker/desk/ParamLayout.h"

#include <string>
#include <vector>

namespace nuvela {

struct DialectLayout {
    DeskOperation operation;
    std::string path;  // "/Go" or "/mey/GoServlet"
    std::string pattern;
    ParamLayout layout;

    DialectLayout(DeskOperation op, std::string atPath, std::string text)
        : operation(op), path(std::move(atPath)), pattern(std::move(text)), layout(pattern) {}
    // The operation number: the fixed first field.
    std::string number() const { return pattern.substr(0, pattern.find('|')); }
};

class DialectLayouts {
public:
    // The broker types with a gateway: dd, hs, sq, jsd, xh, xhzc, jw, zss, zss2, zss3, zss4.
    static const std::vector<std::string>& brokerTypes();
    // The layouts of one broker type; empty for a type without a gateway.
    static std::vector<DialectLayout> forType(const std::string& brokerType);
};

}  // namespace nuvela
