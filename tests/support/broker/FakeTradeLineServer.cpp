/*
 * Each connection is handled by serve() on a thread of the acceptor's: one line is read, decoded
 * and recorded, then a framed answer, a fault or nothing follows, and the stream is closed when
 * serve() returns. The setters share mutex_ with those threads and can be called while connections
 * are open. An exchange copies the fault, the raw bytes and the handler under the lock, so a later
 * change affects only later exchanges. The handler and the socket writes run outside the lock, so
 * a slow client does not hold up the setters.
 */
#include "support/broker/FakeTradeLineServer.h"

#include "support/broker/ZssLineDescrambler.h"
#include "platform/Gb18030.h"

#include <cstdint>

namespace nuvela {

namespace {

// Lines longer than this are cut: a fake needs no more, and a client sending garbage
// cannot make it grow without bound.
constexpr std::size_t kMaxRequestLine = 1u << 20;

// Shifts give the least significant byte first whatever the host's byte order: 10 becomes 0A 00 00
// 00.
std::string littleEndian32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

}  // namespace

FakeTradeLineServer::FakeTradeLineServer(BrokerHandler handler)
    : handler_(std::move(handler)), acceptor_([this](TcpStream& stream) { serve(stream); }) {}

FakeTradeLineServer::~FakeTradeLineServer() { stop(); }

bool FakeTradeLineServer::start() { return acceptor_.start(); }

void FakeTradeLineServer::stop() { acceptor_.stop(); }

void FakeTradeLineServer::setHandler(BrokerHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void FakeTradeLineServer::setRecording(bool recording) {
    std::lock_guard lock(mutex_);
    recording_ = recording;
}

void FakeTradeLineServer::setScrambledLines(bool scrambled) {
    std::lock_guard lock(mutex_);
    scrambled_ = scrambled;
}

void FakeTradeLineServer::answerRaw(std::string bytes) {
    std::lock_guard lock(mutex_);
    fault_ = Fault::Raw;
    rawAnswer_ = std::move(bytes);
}

void FakeTradeLineServer::answerOversize(std::size_t length) { answerRaw(std::string(length, '9') + "\n"); }

void FakeTradeLineServer::closeWithoutByte() {
    std::lock_guard lock(mutex_);
    fault_ = Fault::CloseWithoutByte;
}

void FakeTradeLineServer::stall() {
    std::lock_guard lock(mutex_);
    fault_ = Fault::Stall;
}

void FakeTradeLineServer::clearFault() {
    std::lock_guard lock(mutex_);
    fault_ = Fault::None;
    rawAnswer_.clear();
}

std::vector<LineExchangeRecord> FakeTradeLineServer::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

// Counts recorded exchanges, so with recording off the list does not grow and the wait can run to
// its timeout.
bool FakeTradeLineServer::waitForExchanges(std::size_t count, Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return exchanges_.size() >= count; });
}

int FakeTradeLineServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void FakeTradeLineServer::serve(TcpStream& stream) {
    {
        // Counted before the read, so a client that sends nothing is counted too.
        std::lock_guard lock(mutex_);
        ++connections_;
    }
    std::optional<std::string> line = readLine(stream);
    if (!line) return;
    LineExchangeRecord record = decode(std::move(*line));
    Fault fault;
    std::string raw;
    BrokerHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any answer goes out, so a client that has its answer finds the exchange
        // already listed.
        if (recording_) exchanges_.push_back(record);
        fault = fault_;
        raw = rawAnswer_;
        handler = handler_;
    }
    changed_.notify_all();
    switch (fault) {
    case Fault::CloseWithoutByte:
        return;
    case Fault::Stall: {
        char byte;
        while (stream.readSome(&byte, 1) > 0) {}  // until the client leaves or stop()
        return;
    }
    case Fault::Raw:
        stream.writeAll(raw.data(), raw.size());
        return;
    case Fault::None:
        break;
    }
    if (!record.param) return;  // nothing a broker could read: no answer
    const BrokerAnswer answer = handler ? handler({BrokerTransport::Tcp, "", *record.param}) : BrokerAnswer{};
    const std::string bytes = frame(answer);
    stream.writeAll(bytes.data(), bytes.size());
}

std::optional<std::string> FakeTradeLineServer::readLine(TcpStream& stream) {
    std::string line;
    char byte;
    for (;;) {
        const ssize_t n = stream.readSome(&byte, 1);
        if (n <= 0) break;
        if (byte == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Bytes past the limit are read and dropped, so the line still ends at its LF.
        if (line.size() < kMaxRequestLine) line += byte;
    }
    if (line.empty()) return std::nullopt;  // the client left without a line
    // The client closed without an LF: "1|" and a close still count as the line "1|".
    return line;
}

// Converts to UTF-8 first and descrambles second; a failure of either leaves param empty while
// lineBytes keeps the received bytes.
LineExchangeRecord FakeTradeLineServer::decode(std::string line) const {
    LineExchangeRecord record;
    record.param = gb18030ToUtf8(line);
    bool scrambled;
    {
        std::lock_guard lock(mutex_);
        scrambled = scrambled_;
    }
    if (record.param && scrambled) record.param = descrambleZssLine(*record.param);
    record.lineBytes = std::move(line);
    return record;
}

std::string FakeTradeLineServer::frame(const BrokerAnswer& answer) {
    // The length below counts GB 18030 bytes, without prefix or LF. Text that cannot be converted
    // becomes empty, so a statement is then four zero bytes and an LF.
    const std::string text = utf8ToGb18030(answer.text).value_or(std::string());
    if (!answer.statement) return text + "\n";
    return littleEndian32(uint32_t(text.size())) + text + "\n";
}

}  // namespace nuvela
