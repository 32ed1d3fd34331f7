#pragma once
// Plain records of a live push, as the charts keep them: the push header (time and item
// count) and one pushed field per item, with the value already widened to 64 bits the way
// the quote record takes it (volumes, open interest, turnover and counts are unsigned on
// the wire, prices signed). Also stores a pushed value into a chart's own quote record.
#include "quote/messages/TCurrentHQ.h"
#include "quote/messages/TQuoteZipHQV3.h"
#include "quote/messages/TSingleHQV3.h"

#include <cstdint>

namespace nuvela {

struct _THQCodeItem {
    int64_t time = 0;     // minutes of the day from getTHQCodeItem; callers put a wire time here
    uint16_t count = 0;   // number of _TSingleHq items that go with the header
    bool operator==(const _THQCodeItem&) const = default;
};

struct _TSingleHq {
    int32_t codeIndex = 0;  // the product's wire id
    uint8_t hqType = 0;     // quote field id
    int64_t value = 0;      // new value, widened by the field's kind
    bool operator==(const _TSingleHq&) const = default;
};

// The value of a pushed 32-bit field as the quote record takes it: zero-extended for
// volumes, open interest, turnover, counts and book volumes; sign-extended otherwise.
int64_t widenPushedValue(int32_t hqType, int32_t value);

// The header of a push: time = hour * 60 + minute of the push; count is left 0.
_THQCodeItem getTHQCodeItem(const TQuoteZipHQV3& push);

// One pushed item: its code index, the low 8 bits of its field id, its widened value.
_TSingleHq getTSingleHQ(const TSingleHQV3& item);

// Stores a pushed value into a chart's quote record. Only ids 4 to 17 are taken: close,
// open, previous close, high, low, last, volume, open interest, turnover, and the four
// fields of book level 1; 13 (settlement) and every other id change nothing.
void updateCurrentHQ(_tCurrentHQ& record, uint16_t hqType, int64_t value);

}  // namespace nuvela
