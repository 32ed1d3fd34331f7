#pragma once
#include <string>

namespace nuvela {

// Property keys of requests.
class Vesk3Keys {
public:
    static const std::string& engine();   // "engine": the engine that runs the request
    static const std::string& regCode();  // "regCode": registration code of the logon's server
};

}  // namespace nuvela
