#include "sim/QuoteDiff.h"

#include "quote/messages/QuoteFieldId.h"

namespace nuvela {

const std::vector<int32_t>& QuoteDiff::pushedIds() {
    static const auto* ids = [] {
        auto* list = new std::vector<int32_t>;
        for (int32_t id = QuoteFieldId::kClose; id <= QuoteFieldId::kLastPushId; ++id) {
            if (id >= QuoteFieldId::kLevel1 && id < QuoteFieldId::kLevel1 + 20) list->push_back(id);
            else if (id >= QuoteFieldId::kLevel6) list->push_back(id);
            else if (id <= QuoteFieldId::kSettlement || id == QuoteFieldId::kCurrentVolume ||
                     id == QuoteFieldId::kCurrentOpenInterest || id == QuoteFieldId::kBuyNum ||
                     id == QuoteFieldId::kSellNum || id == QuoteFieldId::kLastCloseHold)
                list->push_back(id);
        }
        return list;
    }();
    return *ids;
}

std::optional<int64_t> QuoteDiff::field(const _tCurrentHQ& quote, int32_t hqType) {
    switch (hqType) {
        case QuoteFieldId::kClose: return quote.Close_Price;
        case QuoteFieldId::kOpen: return quote.Open_Price;
        case QuoteFieldId::kForeClose: return quote.Fore_Close_Price;
        case QuoteFieldId::kHigh: return quote.High_Price;
        case QuoteFieldId::kLow: return quote.Low_Price;
        case QuoteFieldId::kLast: return quote.Last_Price;
        case QuoteFieldId::kVolume: return quote.Accept_Vol;
        case QuoteFieldId::kOpenInterest: return quote.Hold_Vol;
        case QuoteFieldId::kTurnover: return quote.Accept_Money;
        case QuoteFieldId::kSettlement: return quote.Account_Price;
        case QuoteFieldId::kCurrentVolume: return quote.Current_Accept_Vol;
        case QuoteFieldId::kCurrentOpenInterest: return quote.Current_Hold_Vol;
        case QuoteFieldId::kBuyNum: return quote.Buy_Num;
        case QuoteFieldId::kSellNum: return quote.Sell_Num;
        case QuoteFieldId::kLastCloseHold: return quote.LastCloseHold;
        default: break;
    }
    const int32_t level = QuoteFieldId::levelOf(hqType);
    if (level == 0) return std::nullopt;
    const _tCurrentHqBSPV& entry = quote.bspv[level];
    switch (QuoteFieldId::levelPartOf(hqType)) {
        case QuoteFieldId::kBuyPrice: return entry.buyPrice;
        case QuoteFieldId::kBuyVol: return entry.buyVol;
        case QuoteFieldId::kSellPrice: return entry.sellPrice;
        default: return entry.sellVol;
    }
}

std::vector<TSingleHQV3> QuoteDiff::changes(const _tCurrentHQ& before, const _tCurrentHQ& after) {
    std::vector<TSingleHQV3> list;
    const auto code = static_cast<int32_t>(after.CodeIndex);
    for (const int32_t id : pushedIds()) {
        const int64_t value = *field(after, id);
        if (value != *field(before, id)) list.emplace_back(code, id, static_cast<int32_t>(static_cast<uint32_t>(value)));
    }
    return list;
}

}  // namespace nuvela
