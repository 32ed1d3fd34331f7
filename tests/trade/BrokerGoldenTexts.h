#pragma once
// The request text of every operation on every broker type, as the gateways expect it:
// the path and the Param text for the filled requests of TradeTestRequests. An operation
// absent from a type's table has no layout on that back end.
#include <map>
#include <string>

namespace nuvela::test {

struct Golden {
    const char* path;
    const char* param;
};
using GoldenTable = std::map<std::string, Golden>;  // operation name -> text; absent: no text

const GoldenTable& goldenFor(const std::string& type);

}  // namespace nuvela::test
