/*
 * Writes the simulator's ports as the one READY line and looks up a single broker gateway's port.
 */
#include "sim/SimPorts.h"

namespace nuvela {

std::string SimPorts::readyLine() const {
    std::string line = "READY boot=" + std::to_string(boot) + " futures=" + std::to_string(futures) +
                       " stock=" + std::to_string(stock) + " news=" + std::to_string(news) +
                       " http=" + std::to_string(http);
    // Unserved parts are left out with their names, so a reader must find fields by name, not by
    // position.
    if (tradeReturn != 0) line += " trade-return=" + std::to_string(tradeReturn);
    if (!brokers.empty()) {
        line += " brokers=";
        for (std::size_t i = 0; i < brokers.size(); ++i)
            line += (i ? "," : "") + brokers[i].type + "/" + brokers[i].protocol + ":" + std::to_string(brokers[i].port);
    }
    return line;
}

int SimPorts::brokerPort(const std::string& type, const std::string& protocol) const {
    // Both texts must match exactly, and the first match wins.
    for (const BrokerPort& broker : brokers)
        if (broker.type == type && broker.protocol == protocol) return broker.port;
    return 0;
}

}  // namespace nuvela
