/*
 * Runs a loopback server whose accept thread starts one serving thread per connection, each with
 * its own copy of the script current at that moment. Serving threads store what they saw under
 * mutex_ and signal changed_, on which the test's wait calls sleep. A thread that ends lists its
 * id and writes to an eventfd, which wakes the accept thread to join it. The same eventfd carries
 * the stop signal, so stop() can end the accept thread first and then the serving ones.
 */
#include "support/boot/FakeBootServer.h"

#include "platform/TcpStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace nuvela {

namespace {

constexpr std::chrono::seconds kConnectionLifetime{60};

}  // namespace

BootScript BootScript::answering(Bytes answer, std::size_t chunkSize, Millis chunkDelay) {
    BootScript script;
    script.answer = std::move(answer);
    script.chunkSize = chunkSize;
    script.chunkDelay = chunkDelay;
    return script;
}

BootScript BootScript::closeAtOnce() {
    BootScript script;
    script.mode = Mode::CloseAtOnce;
    return script;
}

BootScript BootScript::stall() {
    BootScript script;
    script.mode = Mode::Stall;
    return script;
}

FakeBootServer::FakeBootServer() = default;

FakeBootServer::~FakeBootServer() { stop(); }

bool FakeBootServer::start() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    // Port 0 lets the kernel pick a free port, and getsockname() then reads back which one it was.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return false;
    }
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        ::close(fd);
        return false;
    }
    // The new thread takes this lock first, so it cannot see the descriptors before they are set.
    std::lock_guard<std::mutex> lock(mutex_);
    listenFd_ = fd;
    wakeFd_ = wake;
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

// The order matters: set the flag, wake the sleepers, join the accept thread, then the serving
// threads, and close the descriptors last. No serving thread can be added once the accept thread
// has ended, and finish() still writes to wakeFd_ until its thread is joined.
void FakeBootServer::stop() {
    std::map<int, std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        if (wakeFd_ >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
        }
        // Shutting a socket down ends a blocked read on it, so a stalled connection does not hold
        // up the joins below. Streams already taken by finish() are null here.
        for (auto& [id, connection] : connections_)
            if (connection.stream) connection.stream->shutdown();
    }
    changed_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The threads are taken out under the lock but joined without it, because serve() and
        // finish() need the mutex to end.
        threads.swap(threads_);
    }
    for (auto& [id, thread] : threads) thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, connection] : connections_)
        if (connection.stream) connection.stream->close();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    listenFd_ = wakeFd_ = -1;
}

int FakeBootServer::port() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

void FakeBootServer::setScript(BootScript script) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(script);
}

void FakeBootServer::acceptLoop() {
    int listenFd = -1, wakeFd = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listenFd = listenFd_;
        wakeFd = wakeFd_;
    }
    for (;;) {
        // The wait has no timeout, so only a new client or a write to the eventfd ends it.
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) {  // stop(), or a connection that ended
            uint64_t count = 0;
            // The read sets the eventfd counter back to zero; otherwise poll() would return at
            // once forever. Three connections ending together may give one wake with a count of 3,
            // which is enough because finished_ holds the ids.
            [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
        }
        reapFinished();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        if ((fds[0].revents & POLLIN) == 0) continue;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        auto stream = std::make_shared<TcpStream>(fd);
        // A client that neither finishes nor leaves is dropped in the end.
        stream->setDeadline(TcpStream::Clock::now() + kConnectionLifetime);
        std::lock_guard<std::mutex> lock(mutex_);
        // stop() may have run between the check above and the accept. Its shutdown pass would have
        // missed this stream, so no thread may be started for it.
        if (stopping_) {
            stream->close();
            return;
        }
        // Records are not erased, so the size gives unused ids 1, 2, 3 and so on.
        const int id = static_cast<int>(connections_.size()) + 1;
        connections_[id] = Connection{stream, Clock::now(), false};
        // The lock is still held, so finish() cannot list this id before its thread is in
        // threads_. The script is copied here, and a later setScript() leaves this connection
        // alone.
        threads_[id] = std::thread([this, id, stream, script = script_] {
            serve(id, stream, script);
            finish(id);
        });
        changed_.notify_all();
    }
}

// The connection's socket is closed and its thread joined as soon as it is served; only
// its record stays.
void FakeBootServer::finish(int connectionId) {
    std::shared_ptr<TcpStream> stream;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the stream out of the record keeps stop() from touching a socket that is being
        // closed here.
        stream = std::move(connections_[connectionId].stream);
        finished_.push_back(connectionId);
    }
    if (stream) stream->close();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void FakeBootServer::reapFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const int id : finished_) {
            const auto it = threads_.find(id);
            // stop() may already have taken the thread out of the map to join it itself.
            if (it == threads_.end()) continue;
            done.push_back(std::move(it->second));
            threads_.erase(it);
        }
        finished_.clear();
    }
    // These threads have at most a close and one eventfd write left, so the joins are short. They
    // run without the lock so that other connections can go on.
    for (auto& thread : done) thread.join();
}

void FakeBootServer::serve(int connectionId, std::shared_ptr<TcpStream> stream, BootScript script) {
    // Such a connection counts in connectionCount() but leaves no request and no peer close, so
    // waiting for either of those times out.
    if (script.mode == BootScript::Mode::CloseAtOnce) {
        stream->close();
        return;
    }
    BootRequestRecord record = BootRequestRecord::decode(readRequest(*stream));
    record.connectionId = connectionId;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        record.accepted = connections_[connectionId].accepted;
        // The request is stored before the answer goes out, so a client that has its answer can
        // rely on requests() holding it.
        requests_.push_back(std::move(record));
    }
    changed_.notify_all();
    if (script.mode == BootScript::Mode::Answer && !answer(*stream, script)) return;
    readUntilPeerCloses(*stream);  // a stalled connection waits here for the client to give up
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The shutdown in stop() ends the read as well, and that must not pass for a close by the
        // client.
        connections_[connectionId].peerClosed = !stopping_;
    }
    changed_.notify_all();
}

Bytes FakeBootServer::readRequest(TcpStream& stream) {
    Bytes bytes(BootRequestRecord::kSize);
    std::size_t held = 0;
    while (held < bytes.size()) {
        const ssize_t n = stream.readSome(bytes.data() + held, bytes.size() - held);
        // A close, an error or the deadline ends the loop early. A client that sends 40 bytes and
        // leaves gives a 40-byte record that is not complete.
        if (n <= 0) break;
        held += static_cast<std::size_t>(n);
    }
    bytes.resize(held);
    return bytes;
}

bool FakeBootServer::answer(TcpStream& stream, const BootScript& script) {
    const Bytes& bytes = script.answer;
    // Ten bytes with a chunk size of 4 go out as 4, 4 and 2, with a pause before the second and
    // third. An empty answer writes nothing and still succeeds.
    const std::size_t piece = script.chunkSize == 0 ? std::max<std::size_t>(bytes.size(), 1) : script.chunkSize;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0 && !pause(script.chunkDelay)) return false;
        if (!stream.writeAll(bytes.data() + at, std::min(piece, bytes.size() - at))) return false;
    }
    return true;
}

void FakeBootServer::readUntilPeerCloses(TcpStream& stream) {
    uint8_t sink[256];
    while (stream.readSome(sink, sizeof sink) > 0) {
    }
}

bool FakeBootServer::pause(Millis delay) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is shared with other events, so the predicate sends early wakes back to sleep
    // until the delay is over or stop() was called.
    return !changed_.wait_for(lock, delay, [this] { return stopping_; });
}

template <class Predicate>
bool FakeBootServer::waitUntil(Millis timeout, Predicate predicate) const {
    // The predicate runs with mutex_ held. It must read the members directly, since a call to a
    // locking method such as requests() would deadlock.
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, predicate);
}

std::vector<BootRequestRecord> FakeBootServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool FakeBootServer::waitForRequests(std::size_t count, Millis timeout) const {
    return waitUntil(timeout, [&] { return requests_.size() >= count; });
}

int FakeBootServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(connections_.size());
}

bool FakeBootServer::waitForConnections(int count, Millis timeout) const {
    return waitUntil(timeout, [&] { return static_cast<int>(connections_.size()) >= count; });
}

std::vector<FakeBootServer::Clock::time_point> FakeBootServer::acceptTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Clock::time_point> times;
    // The map is ordered by id, so the times come out in accept order.
    for (const auto& [id, connection] : connections_) times.push_back(connection.accepted);
    return times;
}

bool FakeBootServer::waitForPeerClose(int connectionId, Millis timeout) const {
    return waitUntil(timeout, [&] {
        const auto found = connections_.find(connectionId);
        return found != connections_.end() && found->second.peerClosed;
    });
}

}  // namespace nuvela
