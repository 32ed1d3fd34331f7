/*
 * Keeps three shared pointers from the boot login behind one mutex. Getters return a copy made
 * under the lock, so a caller's object stays alive after a setter replaces it; the lock guards the
 * pointers, not what they point to.
 */
#include "quote/messages/Vesk3SharedData.h"

#include <utility>

namespace nuvela {

Vesk3SharedData& Vesk3SharedData::getInstance() {
    static Vesk3SharedData* instance = new Vesk3SharedData;  // outlives every worker thread
    return *instance;
}

std::shared_ptr<RequestLogin_server> Vesk3SharedData::hqServer() const {
    std::lock_guard lock(mutex_);
    return hqServer_;
}

// The setters take the lock for one value at a time, so two getter calls in a row may straddle an
// update.
void Vesk3SharedData::setHqServer(std::shared_ptr<RequestLogin_server> server) {
    std::lock_guard lock(mutex_);
    hqServer_ = std::move(server);
}

std::shared_ptr<RequestLogin_server> Vesk3SharedData::stockServer() const {
    std::lock_guard lock(mutex_);
    return stockServer_;
}

void Vesk3SharedData::setStockServer(std::shared_ptr<RequestLogin_server> server) {
    std::lock_guard lock(mutex_);
    stockServer_ = std::move(server);
}

std::shared_ptr<ServerInformation> Vesk3SharedData::serverUserInfo() const {
    std::lock_guard lock(mutex_);
    return serverUserInfo_;
}

void Vesk3SharedData::setServerUserInfo(std::shared_ptr<ServerInformation> info) {
    std::lock_guard lock(mutex_);
    serverUserInfo_ = std::move(info);
}

}  // namespace nuvela
