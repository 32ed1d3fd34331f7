#pragma once
// The boot-mode quote logon, run on the outer logon's thread inside its receiveContext:
//
//  1. Opens a connection to the account's host and port (the boot server) through the
//     client's pool, bounded by the connect timeout and the exchange deadline; writes the
//     boot request in one write and reads the answer (RequestLogin_boot); closes the
//     connection.
//  2. Chooses the server (RequestLogin_boot::chooseQuoteServer), which also becomes
//     Vesk3Data's stock server; the user info becomes Vesk3Data's serverUserInfo.
//  3. Checks the account's end date against today.
//  4. Delivers the boot request's event (code 0, -1, -3 or -4) through the outer logon's
//     engine: always the first event of a login.
//  5. Unless the account has ended, logs on to the chosen server (doSyncLogin); on
//     success the server becomes Vesk3Data's hqServer.
//
// The outer logon's error code: 0 when the chosen server accepted, -1 on every failure.
#include <memory>

namespace nuvela {

class RequestLogin_boot;
class Vesk3Context;

class BootLogon {
public:
    explicit BootLogon(std::shared_ptr<Vesk3Context> outerContext);
    void run();

private:
    // Runs the exchange; false when the connection could not be opened.
    bool exchange(const std::shared_ptr<Vesk3Context>& bootContext);
    std::shared_ptr<Vesk3Context> makeBootContext(const std::shared_ptr<RequestLogin_boot>& boot) const;

    const std::shared_ptr<Vesk3Context> mOuter;
};

}  // namespace nuvela
