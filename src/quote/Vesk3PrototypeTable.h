#pragma once
// The parsers of the long connection: for each opcode, a factory that makes a new request
// object to read a frame of that opcode. Message classes register themselves; a frame
// whose opcode has no factory is logged and skipped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace nuvela {

class Vesk3Request;

class Vesk3PrototypeTable {
public:
    using Factory = std::function<std::shared_ptr<Vesk3Request>()>;

    // The process-wide table, filled on first use with the message classes of this
    // library; never destroyed.
    static Vesk3PrototypeTable& getInstance();

    // Registers (or replaces) the factory for the opcode.
    static void registerPrototype(int32_t opcode, Factory factory);
    // A new request for the opcode, or null when none is registered.
    std::shared_ptr<Vesk3Request> newRequestForOpcode(int32_t opcode) const;
    bool contains(int32_t opcode) const;
    void unregisterPrototype(int32_t opcode);

private:
    Vesk3PrototypeTable();
    void put(int32_t opcode, Factory factory);
    mutable std::mutex mMutex;
    std::map<int32_t, Factory> mFactories;
};

}  // namespace nuvela
