#pragma once
// The engines of one client by name. Requests name theirs in the "engine" property.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace nuvela {

class Vesk3Engine;

class Vesk3EngineManager {
public:
    static const std::string& short_conn();    // "short-connection"
    static const std::string& long_conn();     // "long-connection"
    static const std::string& short_conn_2();  // "short-conn-2"

    // Stores the engine under the name; a null engine is ignored.
    void putEngine(std::shared_ptr<Vesk3Engine> engine, const std::string& name);
    // The engine under the name, or null.
    std::shared_ptr<Vesk3Engine> getEngineByName(const std::string& name) const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::shared_ptr<Vesk3Engine>> mTable;
};

}  // namespace nuvela
