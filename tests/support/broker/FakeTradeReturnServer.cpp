/*
 * Drives the wrapped server as a push source: a record goes out raw to the connections open at the
 * time of the call, and pushRecord() keeps nothing for later ones.
 */
#include "support/broker/FakeTradeReturnServer.h"

namespace nuvela {

int FakeTradeReturnServer::pushRecord(const std::string& lineBytes) {
    const Bytes bytes(lineBytes.begin(), lineBytes.end());
    int taken = 0;
    for (const int id : server_.openConnections())
        if (server_.sendRaw(id, bytes)) ++taken;
    return taken;
}

void FakeTradeReturnServer::closeOnAccept(bool close) {
    if (close)
        server_.closeNextConnectionsOnAccept();
    else
        server_.clearNextConnectionsPolicy();
}

void FakeTradeReturnServer::closeAll() {
    for (const int id : server_.openConnections()) server_.closeConnection(id);
}

}  // namespace nuvela
