// Throughput of the quote byte layer: decoding one large frame from memory (against a plain
// memcpy of the same bytes), and reading frames of mixed sizes from a loopback socket.
#include "platform/TcpStream.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

// Every heap allocation of the program is counted, so the decoding loop can prove it
// allocates nothing once the receive buffer has grown.
namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

// Not inlined: GCC would otherwise pair the malloc() and free() inside them with `new` and
// `delete` expressions and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace nuvela {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t kLargeFrame = 57'899;

// A frame of `totalSize` bytes: the 13-byte header, then u32 fields, then up to 3 odd bytes.
Bytes buildFrame(std::size_t totalSize, int opCode) {
    auto tx = Vesk3PacketBuffer::txBuffer();
    auto writer = tx->getStreamWriter();
    writer->writeDWord(0);
    writer->writeByte(0);
    writer->writeByte(0);
    writer->writeDWord(0);
    writer->writeWord(opCode);
    writer->writeByte(0);
    std::size_t size = kFrameHeaderSize;
    for (uint32_t field = 1; size + 4 <= totalSize; ++field, size += 4) writer->writeDWord(field * 2654435761u);
    for (; size < totalSize; ++size) writer->writeByte(0x5A);
    auto out = Vesk3StreamBuffer::outputBufferWithCap(totalSize);
    tx->writeStream(*out);
    return out->getData();
}

// Serves the same bytes over and over, so every readStream() finds the next copy of the
// frame without the stream being rebuilt.
class ReplayInputStream final : public Vesk3InputStream {
public:
    explicit ReplayInputStream(const Bytes& bytes) : mBytes(bytes) {}
    int64_t readData(uint8_t* destination, int64_t length) override {
        int64_t count = 0;
        while (count < length) {
            const std::size_t chunk = std::min(static_cast<std::size_t>(length - count), mBytes.size() - mPos);
            std::memcpy(destination + count, mBytes.data() + mPos, chunk);
            count += static_cast<int64_t>(chunk);
            mPos = (mPos + chunk) % mBytes.size();
        }
        return count;
    }
    void close() override {}

private:
    const Bytes& mBytes;
    std::size_t mPos = 0;
};

// Reads one frame and every u32 field after its header; false when no whole frame came.
bool decodeFrame(const std::shared_ptr<Vesk3PacketBufferRx>& rx, Vesk3InputStream& stream, uint64_t& sum) {
    rx->reset();
    if (rx->readStream(stream) != RxStatus::Frame) return false;
    Vesk3Reader reader(rx);  // on the stack: no allocation per frame
    uint8_t header[kFrameHeaderSize];
    reader._readData(header, kFrameHeaderSize);
    uint64_t frameSum = 0;
    for (;;) {
        const uint32_t field = reader.readDWord();
        if (reader.isEOF()) break;
        frameSum += field;
    }
    sum += frameSum;
    return true;
}

void BM_FrameDecode(benchmark::State& state) {
    const Bytes frame = buildFrame(kLargeFrame, 111);
    ReplayInputStream stream(frame);
    auto rx = Vesk3PacketBuffer::rxBuffer();
    uint64_t sum = 0;
    decodeFrame(rx, stream, sum);  // the one growth
    const std::size_t grownCapacity = rx->capacity();
    const std::size_t allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        if (!decodeFrame(rx, stream, sum)) {
            state.SkipWithError("frame not read");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    const std::size_t allocations = gAllocations.load() - allocationsBefore;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0 || rx->capacity() != grownCapacity) state.SkipWithError("the decoding loop allocated");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_FrameDecode);

void BM_Memcpy(benchmark::State& state) {
    const Bytes source = buildFrame(kLargeFrame, 111);
    Bytes destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Memcpy);

// The reading side of a socket as a byte stream (the program's own socket input lives in
// the engine; this one only serves the benchmark).
class TcpInput final : public Vesk3InputStream {
public:
    explicit TcpInput(TcpStream& stream) : mStream(stream) {}
    int64_t readData(uint8_t* destination, int64_t length) override {
        return mStream.readSome(destination, static_cast<std::size_t>(length));
    }
    void close() override { mStream.shutdown(); }

private:
    TcpStream& mStream;
};

// A listening socket on 127.0.0.1 with a port the kernel picks.
class LoopbackListener {
public:
    LoopbackListener() : mFd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (mFd < 0 || ::bind(mFd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(mFd, 1) != 0 ||
            ::getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        mPort = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        if (mFd >= 0) ::close(mFd);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return mPort; }
    int accept() { return ::accept(mFd, nullptr, nullptr); }

private:
    int mFd;
    int mPort = 0;
};

void BM_FrameReadLoopback(benchmark::State& state) {
    Bytes batch;
    std::vector<int> opCodes;
    for (std::size_t size : {std::size_t{64}, std::size_t{1024}, kLargeFrame}) {
        const int opCode = static_cast<int>(opCodes.size()) + 200;
        const Bytes frame = buildFrame(size, opCode);
        batch.insert(batch.end(), frame.begin(), frame.end());
        opCodes.push_back(opCode);
    }

    LoopbackListener listener;
    auto client = TcpStream::connect("127.0.0.1", listener.port(), std::chrono::milliseconds(5000));
    const int accepted = listener.accept();
    if (!client || accepted < 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    auto server = std::make_unique<TcpStream>(accepted);
    std::thread writerThread([&server, &batch] {
        while (server->writeAll(batch.data(), batch.size())) {
        }
    });

    TcpInput input(*client);
    auto rx = Vesk3PacketBuffer::rxBuffer();
    for (auto _ : state) {
        for (int opCode : opCodes) {
            rx->reset();
            if (rx->readStream(input) != RxStatus::Frame || rx->getOperatingCode() != opCode) {
                state.SkipWithError("frame lost");
                break;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
    server->shutdown();  // wakes the writer out of a blocked send
    writerThread.join();
    client->close();
}
BENCHMARK(BM_FrameReadLoopback)->UseRealTime();

}  // namespace
}  // namespace nuvela
