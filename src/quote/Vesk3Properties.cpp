/*
 * Guards a string map with one mutex; each call is atomic alone, but a get followed by a set is
 * not.
 */
#include "quote/Vesk3Properties.h"

namespace nuvela {

void Vesk3Properties::setPropertyValue(std::optional<std::string> value, const std::string& name) {
    std::lock_guard<std::mutex> lock(mPropertiesMutex);
    // An empty string is stored like other values; only nullopt erases.
    if (value)
        mProperties[name] = std::move(*value);
    else
        mProperties.erase(name);
}

std::optional<std::string> Vesk3Properties::getPropertyByName(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mPropertiesMutex);
    const auto found = mProperties.find(name);
    if (found == mProperties.end()) return std::nullopt;
    return found->second;
}

}  // namespace nuvela
