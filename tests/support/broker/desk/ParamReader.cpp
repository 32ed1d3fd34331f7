/*
 * Finds out which desk operation a raw request text asks for and returns its named values. read
 * takes the first layout whose number and shape both match, then checks the HTTP path, and for a
 * jw order works out kp from four other fields. A refusal returns nothing and sets reason, which
 * tells an unknown number from a known one with the wrong shape.
 */
#include "support/broker/desk/ParamReader.h"

namespace nuvela {

const std::string& DeskRequest::field(const char* name) const {
    static const std::string empty;
    const auto at = fields.find(name);
    return at == fields.end() ? empty : at->second;
}

ParamReader::ParamReader(const std::string& brokerType)
    : brokerType_(brokerType), layouts_(DialectLayouts::forType(brokerType)) {}

std::optional<DeskRequest> ParamReader::read(const BrokerExchange& exchange, std::string& reason) const {
    // split returns at least one part even for an empty text, so front() is valid here.
    const std::string number(ParamLayout::split(exchange.param).front());
    bool numberKnown = false;
    for (const DialectLayout& layout : layouts_) {
        if (layout.number() != number) continue;
        numberKnown = true;
        auto fields = layout.layout.match(exchange.param);
        if (!fields) continue;
        if (exchange.transport == BrokerTransport::Http && exchange.path != layout.path) {
            reason = "operation " + number + " is served under " + layout.path + ", not " + exchange.path;
            return std::nullopt;
        }
        DeskRequest request{layout.operation, std::move(*fields)};
        if (brokerType_ == "jw" && request.operation == DeskOperation::Order && !deriveJwOpenClose(request)) {
            reason = "order fields 6, 7, 9 and 10 disagree";
            return std::nullopt;
        }
        return request;
    }
    if (!numberKnown)
        reason = "no operation " + number + " on a " + brokerType_ + " gateway";
    else
        reason = "operation " + number + ": " + std::to_string(ParamLayout::split(exchange.param).size()) +
                 " fields do not match the layout";
    return std::nullopt;
}

// Field 6 says open (1) or close (2); a close names the price again in field 10 and tells
// a close of today's position (1) from any other (2) in field 9. A choice outside these
// leaves all four empty.
bool ParamReader::deriveJwOpenClose(DeskRequest& request) {
    // These references point into the map or to the static empty string; adding "kp" below does
    // not move them.
    const std::string& f6 = request.field("f6");
    const std::string& f7 = request.field("f7");
    const std::string& f9 = request.field("f9");
    const std::string& f10 = request.field("f10");
    std::string kp;
    if (f6.empty() && f7.empty() && f9.empty() && f10.empty()) {
        kp = "";
    } else if (f6 == "1" && f7.empty() && f9.empty() && f10.empty()) {
        kp = "1";
    } else if (f6 == "2" && f7 == "1" && f10 == request.field("price") && (f9 == "1" || f9 == "2")) {
        // Field 9 as 2 gives kp 2, and as 1 gives kp 4. Field 10 is compared with the price as
        // text, so 3.5 and 3.50 disagree.
        kp = f9 == "2" ? "2" : "4";
    } else {
        return false;
    }
    request.fields["kp"] = kp;
    return true;
}

}  // namespace nuvela
