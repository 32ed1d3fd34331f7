// Push header and item records of the charts, and the storing of a pushed value.
#include "charts/record/PushRecord.h"

#include "quote/messages/QuoteFieldId.h"

namespace nuvela {

int64_t widenPushedValue(int32_t hqType, int32_t value) {
    // The step through uint32_t stops the sign from spreading: -1 becomes 4294967295 for an
    // unsigned field and stays -1 for the others.
    return QuoteFieldId::isUnsignedPushValue(hqType) ? int64_t{static_cast<uint32_t>(value)} : int64_t{value};
}

_THQCodeItem getTHQCodeItem(const TQuoteZipHQV3& push) {
    _THQCodeItem header;
    // Minutes since midnight, so 21:05 gives 1265; no date is part of it.
    header.time = int64_t{push._hour()} * 60 + push._minute();
    return header;
}

_TSingleHq getTSingleHQ(const TSingleHQV3& item) {
    _TSingleHq single;
    single.codeIndex = item._codeIndex();
    // Only the low byte of the type is kept, so 258 would become 2, and the widening below goes by
    // that reduced type.
    single.hqType = static_cast<uint8_t>(item._hqType() & 0xFF);
    single.value = widenPushedValue(single.hqType, item._value());
    return single;
}

// Overwrites the one field the id names and leaves the others, so a record builds up over
// successive calls. The value is stored as given: a raw 32-bit one has to pass through
// widenPushedValue first, or large unsigned values would arrive negative.
void updateCurrentHQ(_tCurrentHQ& record, uint16_t hqType, int64_t value) {
    switch (hqType) {
        case QuoteFieldId::kClose: record.Close_Price = value; break;
        case QuoteFieldId::kOpen: record.Open_Price = value; break;
        case QuoteFieldId::kForeClose: record.Fore_Close_Price = value; break;
        case QuoteFieldId::kHigh: record.High_Price = value; break;
        case QuoteFieldId::kLow: record.Low_Price = value; break;
        case QuoteFieldId::kLast: record.Last_Price = value; break;
        case QuoteFieldId::kVolume: record.Accept_Vol = value; break;
        case QuoteFieldId::kOpenInterest: record.Hold_Vol = value; break;
        case QuoteFieldId::kTurnover: record.Accept_Money = value; break;
        case QuoteFieldId::kLevel1 + QuoteFieldId::kBuyPrice: record.bspv[1].buyPrice = value; break;
        case QuoteFieldId::kLevel1 + QuoteFieldId::kBuyVol: record.bspv[1].buyVol = value; break;
        case QuoteFieldId::kLevel1 + QuoteFieldId::kSellPrice: record.bspv[1].sellPrice = value; break;
        case QuoteFieldId::kLevel1 + QuoteFieldId::kSellVol: record.bspv[1].sellVol = value; break;
        default: break;  // settlement (13) is not taken from pushes; other ids are not kept
    }
}

}  // namespace nuvela
