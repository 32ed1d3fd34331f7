// One quote server of the simulator, in process, spoken to in raw frames: snapshots show
// the market's quotes, a step pushes the changes to the subscriber and keeps the
// snapshots current, a long step pushes each deal in a frame of its own in time order,
// and the server clock goes only to long connections (a history exchange waiting for its
// answer must not get it).
#include "SimTestSupport.h"
#include "platform/TcpStream.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/wire/Vesk3PacketBuffer.h"
#include "sim/HistoryBuilder.h"
#include "sim/HistoryDesk.h"
#include "sim/QuoteService.h"
#include "support/FrameBuilder.h"
#include "support/FrameReader.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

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

// A field push (111) as the client reads it: the time of day it carries and its items.
struct FieldPush {
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::vector<TSingleHQV3> items;
    int secondOfDay() const { return hour * 3600 + minute * 60 + second; }
};

FieldPush fieldPushOf(const Bytes& frame) {
    FrameReader reader(frame);
    FieldPush push;
    push.hour = static_cast<int>(reader.readByte());
    push.minute = static_cast<int>(reader.readByte());
    push.second = static_cast<int>(reader.readByte());
    const uint32_t count = reader.readWord();
    for (uint32_t i = 0; i < count; ++i) {
        TSingleHQV3 item;
        item.readStream(reader.reader());
        push.items.push_back(item);
    }
    return push;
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
    // The snapshot's answer; the field pushes that came before it go to `pushes`.
    std::vector<_tCurrentHQ> snapshot(TcpStream& stream, const std::vector<int32_t>& codes,
                                      std::vector<FieldPush>* pushes = nullptr) {
        const Bytes request = codesFrame(123, codes);
        EXPECT_TRUE(stream.writeAll(request.data(), request.size()));
        while (const auto frame = readFrame(stream)) {
            const uint16_t opcode = FrameReader(*frame).opcode();
            if (opcode == 123) return snapshotOf(*frame);
            if (opcode == 111 && pushes) pushes->push_back(fieldPushOf(*frame));
        }
        ADD_FAILURE() << "no snapshot answer";
        return {};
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
    std::vector<FieldPush> pushes;
    const auto after = snapshot(*stream, {code}, &pushes);
    EXPECT_FALSE(pushes.empty());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_GT(after[0].Accept_Vol, before[0].Accept_Vol);
    EXPECT_EQ(after[0].UpdateTime, before[0].UpdateTime + 5);
}

// A step of 150 market seconds (a clock at 600 times real time) over two busy products:
// the frames come in time order, each deal of a product in a frame of its own, and the
// deals the subscriber makes of them, applied to its snapshot, are the day's history of
// those seconds; its quotes then equal a fresh snapshot.
TEST_F(QuoteServiceTest, AFastStepPushesEachDealInItsOwnFrameInTimeOrder) {
    const std::vector<int32_t> codes = {simtest::product(0, "rb2505").codeIndex, simtest::product(0, "au2504").codeIndex};
    auto stream = connect();
    ASSERT_TRUE(stream);
    const Bytes subscribe = codesFrame(209, codes);
    ASSERT_TRUE(stream->writeAll(subscribe.data(), subscribe.size()));
    std::map<int32_t, TCurrentHQ> page;
    for (const auto& quote : snapshot(*stream, codes)) page.emplace(static_cast<int32_t>(quote.CodeIndex), TCurrentHQ(quote));
    ASSERT_EQ(page.size(), 2u);
    std::map<int32_t, int64_t> volumeAtStart;
    for (const auto& [code, quote] : page) volumeAtStart[code] = quote._currentHQ().Accept_Vol;

    const int64_t end = start_ + 150'000;
    service_->step(end);
    std::vector<FieldPush> pushes;
    const auto fresh = snapshot(*stream, codes, &pushes);
    ASSERT_EQ(fresh.size(), 2u);

    std::map<int32_t, std::vector<std::string>> made;
    int previousSecond = 0;
    for (const FieldPush& push : pushes) {
        EXPECT_GE(push.secondOfDay(), previousSecond) << "a frame older than the one before";
        previousSecond = push.secondOfDay();
        std::map<int32_t, int64_t> volumeBefore;
        for (const TSingleHQV3& item : push.items) {
            const int32_t code = item._codeIndex();
            ASSERT_EQ(page.count(code), 1u) << "a push of a product not subscribed";
            volumeBefore.emplace(code, page[code]._currentHQ().Accept_Vol);
            page[code].resetTCurrentHQByHQType(item._hqType(), item.widenedValue(), push.hour, push.minute, push.second);
        }
        for (const auto& [code, before] : volumeBefore) {
            if (page[code]._currentHQ().Accept_Vol > before)
                made[code].push_back(simtest::describeDeal(simtest::dealOfQuote(page[code]._currentHQ())));
        }
    }
    for (const auto& quote : fresh) {
        const int32_t code = static_cast<int32_t>(quote.CodeIndex);
        SCOPED_TRACE(code);
        EXPECT_EQ(page[code]._currentHQ(), quote) << "the page kept open differs from a fresh snapshot";
        const ProductModel* model = service_->market().model(code);
        ASSERT_NE(model, nullptr);
        const HistoryBuilder history(*model);
        std::vector<std::string> listed;
        for (const auto& record : history.dealsOfDay(history.runningTradingDay(end), end)) {
            if (record.acceptVol > volumeAtStart[code]) listed.push_back(simtest::describeDeal(record));
        }
        EXPECT_GT(listed.size(), 100u);
        EXPECT_EQ(made[code], listed);
    }
}

Bytes historyRequest(int32_t code, int32_t kind, int32_t begin, int32_t end) {
    return FrameBuilder(110).writeWord(code).writeByte(kind).writeDWord(begin).writeDWord(end).writeDouble(0.0).build();
}

// A slow link to a busy market: the answer to a request of the day's deals that came at
// 10:00 leaves once the market has shown the product's third deal after then (the step
// that makes it pushes it first), and holds the day up to exactly that deal.
TEST_F(QuoteServiceTest, ADayThatGrowsIsAnsweredOnceTheProductDealtThatManyTimesMore) {
    const int32_t code = simtest::product(0, "rb2505").codeIndex;
    HistoryHabits growing;
    growing.dayGrowth = 3;
    const HistoryDesk desk(service_->market(), growing);
    const HistoryBuilder history(*service_->market().model(code));
    const int64_t day = history.runningTradingDay(start_);
    const std::size_t held = history.dealsOfDay(day, start_).size();  // the reference record and the deals
    Bytes answer;
    std::thread asking([&] { answer = desk.answer({code, 0, 1, 100'000, 0.0}, start_); });
    service_->step(start_ + 60'000);  // a busy product deals more than three times in a minute
    asking.join();
    const auto later = history.dealsOfDay(day, start_ + 60'000);
    ASSERT_GT(later.size(), held + 3);
    const std::vector<_tAcceptDailyHQ> expected(later.begin() + 1, later.begin() + static_cast<std::ptrdiff_t>(held + 3));
    EXPECT_EQ(answer, QuoteReplyFrames::historyReply(0, 0, code, 1, expected));
}

// The exchange of the second request of the day's deals is cut a few bytes into its answer;
// other kinds do not count, and the exchanges before and after it are whole.
TEST_F(QuoteServiceTest, TheRequestOfTheDaysDealsNamedToBeCutIsCut) {
    service_.reset();
    HistoryHabits cutting;
    cutting.cutDealsRequest = 2;
    service_ = std::make_unique<QuoteService>(simtest::bundleCatalogue().futures(), simtest::testHash(), start_,
                                              std::vector<SimCatalogue::CodeTableFileData>{}, cutting);
    ASSERT_TRUE(service_->start());
    const int32_t code = simtest::product(0, "rb2505").codeIndex;
    struct Exchange {
        int32_t kind;
        bool whole;
    };
    for (const Exchange exchange : {Exchange{0, true}, Exchange{1, true}, Exchange{0, false}, Exchange{0, true}}) {
        auto stream = connect();
        ASSERT_TRUE(stream);
        const Bytes request = historyRequest(code, exchange.kind, 1, 1500);
        ASSERT_TRUE(stream->writeAll(request.data(), request.size()));
        EXPECT_EQ(readFrame(*stream).has_value(), exchange.whole) << "kind " << exchange.kind;
    }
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
