/*
 * Turns the two quote ports into the configuration text of a boot answer and scripts the fake boot
 * server with it, both entries naming the loopback host.
 */
#include "sim/BootService.h"

#include "support/boot/BootAnswer.h"
#include "support/boot/BootConfigXml.h"

namespace nuvela {

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kRegCode = "NVSIM";

}  // namespace

std::string BootService::configText(int futuresPort, int stockPort) {
    return BootConfigXml()
        .addServer(kHost, futuresPort, "0100", kRegCode)
        .addServer(kHost, stockPort, "0010", kRegCode)
        .setUserInfo({{"OperEndTime", "20991231"},
                      {"AuthAllMarket", "1"},
                      {"AuthAllCode", "1"},
                      {"AuthNews", "1"}})
        .text();
}

void BootService::listServers(int futuresPort, int stockPort) {
    // The answer is encoded here once, so a changed port needs another call.
    server_.setScript(BootScript::answering(BootAnswer::withConfig(configText(futuresPort, stockPort)).encode()));
}

}  // namespace nuvela
