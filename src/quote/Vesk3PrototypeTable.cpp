/*
 * Maps opcodes to factories under one mutex, with one entry put in by the constructor. Registering
 * and unregistering both go through put, and lookups run the factory they find.
 */
#include "quote/Vesk3PrototypeTable.h"

#include "quote/TQuoteSyncTime.h"

namespace nuvela {

Vesk3PrototypeTable::Vesk3PrototypeTable() {
    put(TQuoteSyncTime::kOpCode, [] { return std::make_shared<TQuoteSyncTime>(); });
}

Vesk3PrototypeTable& Vesk3PrototypeTable::getInstance() {
    // Allocated once and not deleted, so threads still running during process exit can use the
    // table.
    static Vesk3PrototypeTable* table = new Vesk3PrototypeTable;
    return *table;
}

void Vesk3PrototypeTable::registerPrototype(int32_t opcode, Factory factory) {
    getInstance().put(opcode, std::move(factory));
}

void Vesk3PrototypeTable::put(int32_t opcode, Factory factory) {
    std::lock_guard<std::mutex> lock(mMutex);
    // An empty factory removes the entry, so a stored one can always be called.
    if (factory)
        mFactories[opcode] = std::move(factory);
    else
        mFactories.erase(opcode);
}

std::shared_ptr<Vesk3Request> Vesk3PrototypeTable::newRequestForOpcode(int32_t opcode) const {
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto found = mFactories.find(opcode);
        if (found == mFactories.end()) return nullptr;
        // Copied so that it runs after the lock is released: a factory may use this table without
        // deadlock, and a concurrent replacement cannot destroy it mid-call.
        factory = found->second;
    }
    return factory();
}

bool Vesk3PrototypeTable::contains(int32_t opcode) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mFactories.count(opcode) != 0;
}

void Vesk3PrototypeTable::unregisterPrototype(int32_t opcode) { put(opcode, nullptr); }

}  // namespace nuvela
