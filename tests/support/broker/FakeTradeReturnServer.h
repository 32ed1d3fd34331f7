#pragma once
// The trade-return push server for tests and the simulator, on 127.0.0.1 at a
// kernel-chosen port: it accepts push connections, counts them, writes record lines to
// every open one on command, and can close connections at once on accept (a server that
// keeps refusing service, for the client's reconnection backoff).
#include "support/FakeQuoteServer.h"

#include <string>

namespace nuvela {

class FakeTradeReturnServer {
public:
    bool start() { return server_.start(); }
    void stop() { server_.stop(); }
    int port() const { return server_.port(); }

    // Writes the bytes as they are (records end with CR and/or LF) to every open push
    // connection; returns how many took them. Thread-safe.
    int pushRecord(const std::string& lineBytes);

    void closeOnAccept(bool close);    // every later connection is closed right after accept
    void closeAll();                   // ends every open push connection
    int connectionCount() const { return server_.connectionCount(); }  // accepted so far
    int openConnectionCount() const { return int(server_.openConnections().size()); }
    bool waitForConnections(int count, Millis timeout = Millis(5000)) const {
        return server_.waitForConnections(count, timeout);
    }
    bool waitForOpenConnections(std::size_t count, Millis timeout = Millis(5000)) const {
        return server_.waitForOpenConnections(count, timeout);
    }

private:
    FakeQuoteServer server_;  // framing unused: the client sends nothing on a push connection
};

}  // namespace nuvela
