#pragma once
// Text-keyed values of a client or a request ("engine", "regCode", "host" ...). Safe to
// use from several threads: a page may set a value while a worker reads another.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3Properties {
public:
    Vesk3Properties() = default;
    Vesk3Properties(const Vesk3Properties&) = delete;
    Vesk3Properties& operator=(const Vesk3Properties&) = delete;

    // Stores the value under the name; no value removes the key.
    void setPropertyValue(std::optional<std::string> value, const std::string& name);
    std::optional<std::string> getPropertyByName(const std::string& name) const;

protected:
    ~Vesk3Properties() = default;

private:
    mutable std::mutex mPropertiesMutex;
    std::map<std::string, std::string> mProperties;
};

}  // namespace nuvela
