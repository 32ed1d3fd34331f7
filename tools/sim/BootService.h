#pragma once
// The boot (login) server of the simulator: any user logs in, and the server list sends
// the client to the simulator's own futures quote server (ServerType "0100", the entry a
// client logs on to) and names its stock server ("0010", never taken for the quote logon).
#include "support/boot/FakeBootServer.h"

namespace nuvela {

class BootService {
public:
    bool start() { return server_.start(); }
    void stop() { server_.stop(); }
    int port() const { return server_.port(); }
    // The ports the list names (as clients reach them).
    void listServers(int futuresPort, int stockPort);
    // The configuration text of the boot answer.
    static std::string configText(int futuresPort, int stockPort);

private:
    FakeBootServer server_;
};

}  // namespace nuvela
