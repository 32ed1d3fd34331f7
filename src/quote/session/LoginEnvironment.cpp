/*
 * Answers with the pinned value when there is one and otherwise computes it from the machine on
 * each call, caching nothing. Pins are shared by the whole process under one mutex, which is
 * released before the machine is asked.
 */
#include "quote/session/LoginEnvironment.h"

#include "foundation/APUtils.h"

#include <chrono>
#include <mutex>

namespace nuvela {

namespace {

struct Pins {
    std::mutex mutex;
    std::optional<int32_t> today;
    std::optional<std::string> macDigest;
};

Pins& pins() {
    static Pins* p = new Pins;  // read by logon threads until exit
    return *p;
}

}  // namespace

int32_t LoginEnvironment::today() {
    {
        Pins& p = pins();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.today) return *p.today;
    }
    const std::string text = APUtils::stringFromDate(std::chrono::system_clock::now(), "yyyyMMdd");
    // The digits read as year * 10000 + month * 100 + day, so comparing two such numbers compares
    // the dates.
    return static_cast<int32_t>(std::stol(text));
}

std::string LoginEnvironment::macDigest() {
    {
        Pins& p = pins();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.macDigest) return *p.macDigest;
    }
    return APUtils::convertMD5String(APUtils::getMacAddress());
}

void LoginEnvironment::pinToday(std::optional<int32_t> yyyymmdd) {
    Pins& p = pins();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.today = yyyymmdd;
}

void LoginEnvironment::pinMacDigest(std::optional<std::string> digest) {
    Pins& p = pins();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.macDigest = std::move(digest);
}

// Takes the lock twice, so a logon running meanwhile may see one pin gone and the other still set.
void LoginEnvironment::unpinAll() {
    pinToday(std::nullopt);
    pinMacDigest(std::nullopt);
}

}  // namespace nuvela
