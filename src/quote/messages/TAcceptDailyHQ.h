#pragma once
// One deal of the day (a tick). Wire form, 30 bytes: u32 time, volume, open interest and
// price, three i16 price differences (sign-extended), u32 bid and ask volume.
#include "quote/messages/Vesk3Data.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

struct _tAcceptDailyHQ {
    int64_t time = 0;
    int64_t acceptVol = 0;
    int64_t HoldVol = 0;
    int64_t newPrice = 0;
    int64_t avPriceDif = 0;    // average price minus newPrice
    int64_t buyPriceDif = 0;   // newPrice minus the best bid
    int64_t sellPriceDif = 0;  // best ask minus newPrice
    int64_t buyVol = 0;
    int64_t sellVol = 0;
    bool operator==(const _tAcceptDailyHQ&) const = default;
};

class TAcceptDailyHQ : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 30;

    TAcceptDailyHQ() = default;
    explicit TAcceptDailyHQ(const _tAcceptDailyHQ& data) : mData(data) {}

    const _tAcceptDailyHQ& _data() const { return mData; }
    void set_data(const _tAcceptDailyHQ& data) { mData = data; }

    void readStream(Vesk3Reader& reader) override;
    static _tAcceptDailyHQ decode(const uint8_t* bytes, std::size_t available);

private:
    _tAcceptDailyHQ mData;
};

}  // namespace nuvela
