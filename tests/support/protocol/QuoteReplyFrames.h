#pragma once
// The frames a quote server sends: answers to the client's requests and its pushes, each
// built whole with the 13-byte header. Shared by the fake server's handlers and the
// market simulator.
#include "quote/messages/TAcceptDailyHQ.h"
#include "quote/messages/TAcceptMinHQ.h"
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TKLine.h"
#include "quote/messages/TQuoteAlias2.h"
#include "quote/messages/TServersideNews.h"
#include "quote/messages/TSingleHQV3.h"
#include "support/InboundFrame.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace nuvela {

// The records of one history series (deals, minute records or K-line bars).
using HistorySeries = std::variant<std::vector<_tAcceptDailyHQ>, std::vector<_tAcceptMinHQ>, std::vector<_tKLine>>;

struct CodeTableAnswer {
    std::string fileName;
    uint32_t version = 0;
    bool isAll = true;
    int32_t err = 0;
    int32_t codeNum = 0;  // as announced; the data may say otherwise
    Bytes data;           // 104-byte product records
};

struct NewsAnswer {
    int32_t kind = 10;
    int32_t resCode = 0;
    int32_t offset = 0;
    int32_t basePrice = 0;
    _tQuoteAlias2 code;
    std::string condition;
    std::vector<TServersideNews> news;  // sent for kind 10 only
};

struct CheckUserAnswer {
    std::string group;
    std::string user;
    std::string password;
    int32_t token = 0;
    int32_t resCode = 0;
};

class QuoteReplyFrames {
public:
    static Bytes snapshotReply(const std::vector<_tCurrentHQ>& quotes);                 // 123
    static Bytes priceTablePush(const std::vector<_tCurrentHQ>& quotes);                // 101
    static Bytes fieldPush(int hour, int minute, int second, const std::vector<TSingleHQV3>& changes);  // 111
    static Bytes codeTableReply(const CodeTableAnswer& answer);                         // 107
    // `records` are the ones returned, the first of them item number `offset`.
    static Bytes historyReply(int32_t kind, int32_t resCode, int32_t codeIndex, int32_t offset,
                              const HistorySeries& records);                            // 110
    static Bytes syncTimeReply(double days);                                            // 120
    static Bytes serverClockPush(double days);                                          // 119
    static Bytes checkUserReply(const CheckUserAnswer& answer);                         // 205
    static Bytes newsReply(const NewsAnswer& answer);                                   // 147

    // The part of a series from `offset`, `count` items long.
    static HistorySeries slice(const HistorySeries& series, std::size_t offset, std::size_t count);
    static std::size_t size(const HistorySeries& series);
};

}  // namespace nuvela
