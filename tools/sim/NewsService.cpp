/*
 * Answers news list requests over a fake quote server. The constructor installs the user check and
 * a handler; each request is then read field by field, its code turned into a category filter, and
 * the desk's headlines at the clock's current time sent back as records. The desk and clock are
 * held by reference and must outlive the service.
 */
#include "sim/NewsService.h"

#include "support/FrameReader.h"
#include "support/protocol/FakeQuoteMarket.h"
#include "support/protocol/QuoteReplyFrames.h"

#include <algorithm>

namespace nuvela {

namespace {

constexpr uint16_t kNewsOpCode = 147;
constexpr int32_t kNewsKind = 10;
constexpr int32_t kCheckToken = 1;

TServersideNews toRecord(const NewsItem& item) {
    TServersideNews record;
    // The item's own category, not the one asked for: under tab 1 a copper story still carries 9.
    record.set_newsKind(item.category);
    record.set_newsTime(static_cast<uint32_t>(item.unixTime));
    record.set_title(item.title);
    record.set_url(item.articleId);
    return record;
}

}  // namespace

NewsService::NewsService(const NewsDesk& desk, const MarketClock& clock) : desk_(desk), clock_(clock) {
    server_.setRecording(false);  // nothing kept per session: the simulator runs for days
    server_.setForgetEndedConnections(true);
    protocol_ = std::make_unique<FakeQuoteMarket>(server_);
    protocol_->setCheckUser(kCheckToken, 0);
    server_.onOpcode(kNewsOpCode, [this](const InboundFrame& frame, Responder& responder) { answer(frame, responder); });
}

// The handler captures `this`, so the server is stopped and the handler removed before the members
// go. protocol_ is declared after server_ and is therefore destroyed while the server still
// exists.
NewsService::~NewsService() {
    stop();
    server_.clearHandler(kNewsOpCode);
}

bool NewsService::start() { return server_.start(); }

void NewsService::stop() { server_.stop(); }

std::optional<int32_t> NewsService::categoryOf(const _tQuoteAlias2& code) {
    // Both parts must be all ones. A `mar` of 0xFFFF with any other alias becomes category 65535,
    // which matches no item and gives an empty list.
    const bool all = code.mar == 0xFFFF && std::all_of(code.alias2.begin(), code.alias2.end(), [](uint8_t b) { return b == 0xFF; });
    if (all) return std::nullopt;
    return static_cast<int32_t>(code.mar);
}

void NewsService::answer(const InboundFrame& frame, Responder& responder) const {
    // kind, a reserved word, the code (mar, alias2), base price, token, the five auth
    // words, then the condition text to the end of the frame.
    FrameReader reader(frame);
    NewsAnswer answer;
    answer.kind = static_cast<int32_t>(reader.readByte());
    reader.readWord();
    answer.code.mar = static_cast<uint16_t>(reader.readWord());
    for (auto& byte : answer.code.alias2) byte = static_cast<uint8_t>(reader.readByte());
    answer.basePrice = static_cast<int32_t>(reader.readDWord());
    reader.readDWord();
    for (int word = 0; word < 5; ++word) reader.readDWord();
    answer.condition = reader.readString(static_cast<int>(reader.remaining())).value_or(std::string());
    // Other kinds still get a reply, with the request's fields echoed and no news.
    if (answer.kind == kNewsKind) {
        for (const auto& item : desk_.headlines(clock_.nowMs(), categoryOf(answer.code)))
            answer.news.push_back(toRecord(item));
    }
    responder.send(QuoteReplyFrames::newsReply(answer));
}

}  // namespace nuvela
