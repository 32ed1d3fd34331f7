// One quote server of the simulator, in process, spoken to in raw frames: snapshots show
// the market's quotes, a step pushes the changes to the subscriber and keeps the
// snapshots current, and the server clock goes only to long connections (a history
// exchange waiting for its answer must not get it).
#include "SimTestSupport.h"
#include "platform/TcpStream.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "sim/QuoteService.h"
#include "support/FrameBuilder.h"
#include "support/FrameReader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nuvela {
namespace {

using namespace std::chrono_literals;

std::optional<Bytes> readFrame(TcpStream& stream) {
    Bytes frame;
    uint8_t buffer[4096];
    std::size_t wanted = kFramePrefixSize;
    while (frame.size() < wanted) {
        const ssize_t got = stream.readSome(buffer, std::min(sizeof buffer, wanted - frame.size()));
        if (got <= 0) return std::nullopt;
        frame.insert(frame.end(), buffer, buffer + got);
        if (frame.size() == kFramePrefixSize && wanted == kFramePrefixSize)
            wanted += uint32_t(frame[0]) | uint32_t(frame[1]) << 8 | uint32_t(frame[2]) << 16 | uint32_t(frame[3]) << 24;
    }
    return frame;
}

Bytes codesFrame(uint16_t opcode, const std::vector<int32_t>& codes) {
    FrameBuilder frame(opcode, opcode == 123 ? 16 : 0);
    frame.writeByte(static_cast<int64_t>(codes.size()));
    for (const int32_t code : codes) frame.writeWord(code);
    return frame.build();
}

std::vector<_tCurrentHQ> snapshotOf(const Bytes& frame) {
    FrameReader reader(frame);
    std::vector<_tCurrentHQ> quotes;
    const uint32_t count = reader.readByte();
    for (uint32_t i = 0; i < count; ++i) {
        TCurrentHQ record;
        record.readStream(reader.reader());
        quotes.push_back(record._currentHQ());
    }
    return quotes;
}

class QuoteServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<QuoteService>(simtest::bundleCatalogue().futures(), simtest::testHash(), start_,
                                                  std::vector<SimCatalogue::CodeTableFileData>{});
        ASSERT_TRUE(service_->start());
    }
    std::unique_ptr<TcpStream> connect() {
        auto stream = TcpStream::connect("127.0.0.1", service_->port(), 2s);
        if (stream) stream->setIdleTimeout(5s);
        return stream;
    }
    std::vector<_tCurrentHQ> snapshot(TcpStream& stream, const std::vector<int32_t>& codes) {
        const Bytes request = codesFrame(123, codes);
        EXPECT_TRUE(stream.writeAll(request.data(), request.size()));
        const auto answer = readFrame(stream);
        return answer ? snapshotOf(*answer) : std::vector<_tCurrentHQ>{};
    }
    const int64_t start_ = simtest::wireMs("2026-12-07 10:00:00");
    std::unique_ptr<QuoteService> service_;
};

TEST_F(QuoteServiceTest, StepsPushChangesAndKeepSnapshotsCurrent) {
    const int32_t code = simtest::product(0, "rb2505").codeIndex;
    auto stream = connect();
    ASSERT_TRUE(stream);
    const auto before = snapshot(*stream, {code});
    ASSERT_EQ(before.size(), 1u);
    const auto quotes = service_->market().quotes();
    const auto stored = std::find_if(quotes.begin(), quotes.end(), [&](const auto& q) { return q.CodeIndex == code; });
    ASSERT_NE(stored, quotes.end());
    EXPECT_EQ(before[0], *stored);

    const Bytes subscribe = codesFrame(209, {code});
    ASSERT_TRUE(stream->writeAll(subscribe.data(), subscribe.size()));
    snapshot(*stream, {code});  // the subscription is in once a later request is answered
    service_->step(start_ + 5'000);
    const auto push = readFrame(*stream);
    ASSERT_TRUE(push);
    FrameReader pushed(*push);
    EXPECT_EQ(pushed.opcode(), 111);
    const auto after = snapshot(*stream, {code});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0].Accept_Vol, before[0].Accept_Vol);
    EXPECT_EQ(after[0].UpdateTime, before[0].UpdateTime + 5);
}

TEST_F(QuoteServiceTest, TheClockGoesOnlyToLongConnections) {
    auto subscriber = connect();
    auto waiting = connect();  // a short exchange that has not sent its request yet
    ASSERT_TRUE(subscriber && waiting);
    const Bytes subscribe = codesFrame(209, {1});
    ASSERT_TRUE(subscriber->writeAll(subscribe.data(), subscribe.size()));
    snapshot(*subscriber, {1});
    service_->pushClock();
    const auto clock = readFrame(*subscriber);
    ASSERT_TRUE(clock);
    EXPECT_EQ(FrameReader(*clock).opcode(), 119);

    waiting->setIdleTimeout(300ms);
    uint8_t byte = 0;
    EXPECT_EQ(waiting->readSome(&byte, 1), -1);
    EXPECT_EQ(waiting->lastError(), StreamError::Timeout);
}

}  // namespace
}  // namespace nuvela
