#pragma once
// Reads one request the way a broker type's gateway does: the Param text must match one of
// the type's layouts exactly (operation number, field count, every fixed field) and, over
// HTTP, arrive under that layout's path. Anything else is refused with the reason.
#include "support/broker/BrokerExchange.h"
#include "support/broker/desk/DialectLayouts.h"

#include <optional>
#include <string>
#include <vector>

namespace nuvela {

struct DeskRequest {
    DeskOperation operation = DeskOperation::Login;
    ParamFields fields;  // by the names of the layout; Jw's order gets "kp" derived

    // The named field, or "" when the layout has none of that name.
    const std::string& field(const char* name) const;
};

class ParamReader {
public:
    explicit ParamReader(const std::string& brokerType);

    bool knowsBrokerType() const { return !layouts_.empty(); }
    // The request, or none with `reason` set.
    std::optional<DeskRequest> read(const BrokerExchange& exchange, std::string& reason) const;

private:
    static bool deriveJwOpenClose(DeskRequest& request);

    std::string brokerType_;
    std::vector<DialectLayout> layouts_;
};

}  // namespace nuvela
