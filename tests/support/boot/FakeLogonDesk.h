#pragma once
// Answers quote logons (opcode 100) on a FakeQuoteServer and records them decoded:
// company, user, password and registration code. By script it accepts (result 0),
// refuses (another result byte), answers with a frame of another opcode, answers late, or
// stays silent.
//
// The handler shares the desk's state, so it stays safe while the server still runs after
// the desk is gone; the destructor removes it and cuts short a late answer's wait.
//
//   FakeLogonDesk desk(quoteServer);
//   desk.setReply(LogonReply::refuse(7));
//   ... log on ...
//   ASSERT_TRUE(desk.waitForLogons(1));
#include "platform/Timing.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nuvela {

class FakeQuoteServer;

struct LogonRecord {
    int connectionId = 0;
    std::string company;
    std::string user;
    std::string password;
    std::string regCode;
};

struct LogonReply {
    enum class Kind { Answer, WrongOpcode, Silent };
    Kind kind = Kind::Answer;
    uint8_t result = 0;
    Millis delay{0};  // before the answer goes out

    static LogonReply accept() { return {}; }
    static LogonReply refuse(uint8_t result) { return {Kind::Answer, result, Millis(0)}; }
    static LogonReply wrongOpcode() { return {Kind::WrongOpcode, 0, Millis(0)}; }
    static LogonReply late(Millis delay) { return {Kind::Answer, 0, delay}; }
    static LogonReply silent() { return {Kind::Silent, 0, Millis(0)}; }
};

class FakeLogonDesk {
public:
    static constexpr uint16_t kLogonOpCode = 100;
    static constexpr uint16_t kWrongOpCode = 101;

    explicit FakeLogonDesk(FakeQuoteServer& server);
    ~FakeLogonDesk();
    FakeLogonDesk(const FakeLogonDesk&) = delete;
    FakeLogonDesk& operator=(const FakeLogonDesk&) = delete;

    void setReply(LogonReply reply);  // for the logons that arrive from now on
    // Off: logons are answered and counted but not kept (a long-running server).
    void setRecording(bool on);
    std::vector<LogonRecord> logons() const;
    bool waitForLogons(std::size_t count, Millis timeout = Millis(5000)) const;  // logons answered, kept or not

    // Decodes the fields of a logon frame (13-byte header, 64 + 24 + 24 + 255 bytes).
    static LogonRecord decode(const std::vector<uint8_t>& frame);

    struct State;

private:
    FakeQuoteServer& server_;
    std::shared_ptr<State> state_;
};

}  // namespace nuvela
