/*
 * Serves two GET paths through httplib and answers each request either from the broker handler or
 * with the fault currently set. serve() records the request and copies fault and handler under the
 * mutex, then acts on the copies without it. Faults that need the raw connection look up its
 * descriptor in /proc/self/fd by port numbers. start() returns true only after a real request was
 * answered, and stop() releases stalled requests before it joins the server.
 */
#include "support/broker/FakeTradeHttpServer.h"

#include "platform/TcpStream.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <csignal>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>

namespace nuvela {

namespace {

constexpr const char* kUtf8Text = "text/plain; charset=utf-8";

int portOf(const sockaddr_in& address) { return ntohs(address.sin_port); }

// The descriptor of the server's side of the request's connection: the socket whose local
// port is the server's and whose peer port is the client's. httplib does not hand its
// sockets to handlers, and a close without a byte needs one.
int findConnectionSocket(const httplib::Request& request) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not plain numbers, such as the dot entries.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Files, pipes and listening sockets fail one of the two calls and are passed over.
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            ::getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // A client in the same process has a socket with the same two ports the other way round,
        // so the order of the comparison picks the server's side.
        if (local.sin_family == AF_INET && portOf(local) == request.local_port &&
            portOf(peer) == request.remote_port) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool peerHasClosed(const httplib::Request& request) {
    const int fd = findConnectionSocket(request);
    // Without a matching socket there is nobody left to wait for.
    if (fd < 0) return true;
    // The zero timeout makes this a check without waiting. POLLRDHUP also reports a client that
    // has shut down only its sending side.
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

FakeTradeHttpServer::FakeTradeHttpServer(BrokerHandler handler)
    : handler_(std::move(handler)), server_(std::make_unique<httplib::Server>()) {
    for (const char* path : {"/Go", "/mey/GoServlet"})
        server_->Get(path, [this](const httplib::Request& request, httplib::Response& response) {
            serve(request, response);
        });
}

FakeTradeHttpServer::~FakeTradeHttpServer() { stop(); }

bool FakeTradeHttpServer::start() {
    // A server already running is left as it is, and the second call reports failure.
    if (thread_.joinable()) return false;
    // httplib writes without MSG_NOSIGNAL; a client gone mid-answer (or a connection this
    // fake shut down on purpose) must end the write, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is running: wait until it is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running() && answersAProbe();
}

bool FakeTradeHttpServer::answersAProbe() const {
    // httplib makes its worker threads after it reports running; one answered request
    // shows they exist, so tests that count threads start from a settled server.
    auto stream = TcpStream::connect("127.0.0.1", port_, std::chrono::seconds(5));
    if (!stream) return false;
    stream->setDeadline(TcpStream::Clock::now() + std::chrono::seconds(5));
    // No handler is registered for this path, so httplib answers with an error status and the
    // probe leaves no exchange record. Connection: close keeps it from holding a worker
    // afterwards.
    const std::string probe = "GET /probe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (!stream->writeAll(probe.data(), probe.size())) return false;
    char byte;
    // One byte proves that a worker took the request; the status does not matter.
    return stream->readSome(&byte, 1) == 1;
}

void FakeTradeHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // This must come before the join: httplib waits for its workers when it stops, and a
        // stalled request holds one until it sees the flag.
        stopping_ = true;
    }
    changed_.notify_all();
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

void FakeTradeHttpServer::setHandler(BrokerHandler handler) {
    // A request that has already copied the old handler may still call it after this returns.
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void FakeTradeHttpServer::setRecording(bool recording) {
    std::lock_guard lock(mutex_);
    // Turning recording off keeps the exchanges already stored, but waitForExchanges() sees no new
    // ones until it is on again.
    recording_ = recording;
}

void FakeTradeHttpServer::answerStatus(int status) {
    std::lock_guard lock(mutex_);
    // One field holds the fault, so setting another replaces it, and it applies to every request
    // until changed or cleared.
    fault_ = Fault::Status;
    status_ = status;
}

void FakeTradeHttpServer::answerRawBody(std::string bytes) {
    std::lock_guard lock(mutex_);
    fault_ = Fault::RawBody;
    rawBody_ = std::move(bytes);
}

void FakeTradeHttpServer::answerOversize(std::size_t length) { answerRawBody(std::string(length, '9')); }

void FakeTradeHttpServer::closeWithoutByte() {
    std::lock_guard lock(mutex_);
    fault_ = Fault::CloseWithoutByte;
}

void FakeTradeHttpServer::stall() {
    std::lock_guard lock(mutex_);
    fault_ = Fault::Stall;
}

void FakeTradeHttpServer::clearFault() {
    {
        std::lock_guard lock(mutex_);
        fault_ = Fault::None;
        rawBody_.clear();
    }
    // Wakes stalled requests at once. They are closed without an answer; only later requests reach
    // the handler.
    changed_.notify_all();
}

std::vector<HttpExchangeRecord> FakeTradeHttpServer::exchanges() const {
    std::lock_guard lock(mutex_);
    return exchanges_;
}

bool FakeTradeHttpServer::waitForExchanges(std::size_t count, Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return exchanges_.size() >= count; });
}

std::optional<std::string> FakeTradeHttpServer::percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the sign: "%4" is refused here, while "%41" gives "A". A plus
        // sign stays a plus sign.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::string> FakeTradeHttpServer::paramOfQuery(const std::string& rawQuery) {
    std::size_t at = 0;
    while (at <= rawQuery.size()) {
        // The query is split before decoding, so an encoded ampersand stays inside its value:
        // "a=1&Param=%41%26&b=2" gives "A&". The last pair has no ampersand after it and ends at
        // the end of the text.
        const std::size_t end = std::min(rawQuery.find('&', at), rawQuery.size());
        const std::string pair = rawQuery.substr(at, end - at);
        if (pair.rfind("Param=", 0) == 0) return percentDecode(pair.substr(6));
        at = end + 1;
    }
    return std::nullopt;
}

void FakeTradeHttpServer::serve(const httplib::Request& request, httplib::Response& response) {
    const std::size_t mark = request.target.find('?');
    HttpExchangeRecord record;
    record.path = request.path;
    record.rawQuery = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
    // A missing Param and one with broken percent encoding both become empty; rawQuery still shows
    // which it was.
    record.param = paramOfQuery(record.rawQuery).value_or(std::string());
    Fault fault;
    int status;
    std::string rawBody;
    BrokerHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the fault is applied, so requests that get no proper answer can be
        // waited for too.
        if (recording_) exchanges_.push_back(record);
        fault = fault_;
        status = status_;
        rawBody = rawBody_;
        handler = handler_;
    }
    changed_.notify_all();
    switch (fault) {
    case Fault::Status:
        response.status = status;
        // A client that follows the redirect shows up as a second exchange with the param
        // "redirected". It gets the same status again while the fault is set.
        if (status == 301 || status == 302) response.set_header("Location", "/Go?Param=redirected");
        return;
    case Fault::RawBody:
        response.set_content(rawBody, "application/octet-stream");
        return;
    case Fault::CloseWithoutByte:
        closeConnectionOf(request);
        return;
    case Fault::Stall:
        waitWhileStalled(request);
        return;
    case Fault::None:
        break;
    }
    // Called without the mutex, so the handler may use this server's own methods. httplib may run
    // it on several threads at once, and state it shares needs its own lock. With no handler the
    // answer is empty text.
    const BrokerAnswer answer = handler ? handler({BrokerTransport::Http, record.path, record.param}) : BrokerAnswer{};
    if (answer.statement)
        response.set_content(kStatementLead + answer.text + kStatementTail, kUtf8Text);
    else
        response.set_content(answer.text, kUtf8Text);
}

void FakeTradeHttpServer::waitWhileStalled(const httplib::Request& request) {
    std::unique_lock lock(mutex_);
    while (!stopping_ && fault_ == Fault::Stall) {
        // Nothing signals when a client leaves, so the wait ends every 20 ms to look. A change to
        // another fault is noticed within the same time.
        changed_.wait_for(lock, std::chrono::milliseconds(20));
        // The check walks the whole descriptor directory, so the lock is released to let other
        // requests and the test go on.
        lock.unlock();
        const bool gone = peerHasClosed(request);
        lock.lock();
        if (gone) break;
    }
    // Whatever httplib writes now goes to a client that stopped waiting: close instead.
    lock.unlock();
    closeConnectionOf(request);
}

void FakeTradeHttpServer::closeConnectionOf(const httplib::Request& request) {
    const int fd = findConnectionSocket(request);
    // Shut down and not closed, because httplib owns the descriptor and closes it later. Closing
    // it here could free the number for another socket, which httplib would then close by mistake.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

}  // namespace nuvela
