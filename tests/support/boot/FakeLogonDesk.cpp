/*
 * Installs a handler on the quote server that decodes each logon, counts it and replies as the
 * current script says. Script, counters and records live in a state object held by both desk and
 * handler, guarded by one mutex. Tests change the script and wait on the count from their own
 * thread while the handler runs on the server's.
 */
#include "support/boot/FakeLogonDesk.h"

#include "support/FakeQuoteServer.h"
#include "support/FrameBuilder.h"
#include "support/FrameReader.h"

#include <condition_variable>
#include <mutex>

namespace nuvela {

struct FakeLogonDesk::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool closing = false;
    LogonReply reply;
    bool recording = true;
    std::size_t count = 0;
    std::vector<LogonRecord> logons;
};

FakeLogonDesk::FakeLogonDesk(FakeQuoteServer& server) : server_(server), state_(std::make_shared<State>()) {
    // The handler captures the state and not the desk itself, so a call still running when the
    // desk is destroyed has valid data.
    server_.onOpcode(kLogonOpCode, [state = state_](const InboundFrame& frame, Responder& responder) {
        LogonRecord record = decode(frame.bytes);
        record.connectionId = frame.connectionId;
        LogonReply reply;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            // Counted before the reply goes out, so waitForLogons() also succeeds for silent and
            // delayed logons.
            ++state->count;
            if (state->recording) state->logons.push_back(record);
            // A copy is taken, so a setReply() during the delay affects only later logons.
            reply = state->reply;
            state->changed.notify_all();
            // A late answer waits here, on the connection's own thread.
            if (state->changed.wait_for(lock, reply.delay, [&] { return state->closing; })) return;
        }
        switch (reply.kind) {
        case LogonReply::Kind::Answer: responder.send(FrameBuilder(kLogonOpCode).writeByte(reply.result).build()); break;
        case LogonReply::Kind::WrongOpcode: responder.send(FrameBuilder(kWrongOpCode).writeByte(0).build()); break;
        case LogonReply::Kind::Silent: break;
        }
    });
}

FakeLogonDesk::~FakeLogonDesk() {
    // The handler is removed before closing is set, and the notification then wakes any delayed
    // call, which returns without answering.
    server_.clearHandler(kLogonOpCode);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->closing = true;
    }
    state_->changed.notify_all();
}

void FakeLogonDesk::setReply(LogonReply reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->reply = reply;
}

void FakeLogonDesk::setRecording(bool on) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->recording = on;
    // Only the kept records go; count stays, so waitForLogons() still counts from the desk's
    // start.
    if (!on) state_->logons.clear();
}

std::vector<LogonRecord> FakeLogonDesk::logons() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->logons;
}

bool FakeLogonDesk::waitForLogons(std::size_t count, Millis timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->count >= count; });
}

LogonRecord FakeLogonDesk::decode(const std::vector<uint8_t>& frame) {
    FrameReader reader(frame);
    LogonRecord record;
    // A field that cannot be read gets a marker text, so a comparison in a test fails with a
    // visible reason.
    record.company = reader.readString(64).value_or("<not GB 18030>");
    record.user = reader.readString(24).value_or("<not GB 18030>");
    record.password = reader.readString(24).value_or("<not GB 18030>");
    record.regCode = reader.readString(255).value_or("<not GB 18030>");
    return record;
}

}  // namespace nuvela
