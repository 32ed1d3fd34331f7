/*
 * Builds each property key on its first call and returns that same string afterwards.
 */
#include "quote/Vesk3Keys.h"

namespace nuvela {

const std::string& Vesk3Keys::engine() {
    static const std::string key = "engine";
    return key;
}

const std::string& Vesk3Keys::regCode() {
    static const std::string key = "regCode";
    return key;
}

}  // namespace nuvela
