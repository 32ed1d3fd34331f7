#pragma once
// One minute record of the time-sharing chart. Wire form, 26 bytes: u32 time, volume,
// open interest and price, three i16 price differences (sign-extended), u32 active volume.
#include "quote/messages/Vesk3Data.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

struct _tAcceptMinHQ {
    int64_t time = 0;
    int64_t acceptVol = 0;
    int64_t holdVol = 0;
    int64_t newPrice = 0;
    int64_t avPriceDif = 0;    // average price minus newPrice
    int64_t buyPriceDif = 0;   // newPrice minus the best bid
    int64_t sellPriceDif = 0;  // best ask minus newPrice
    int64_t activeVol = 0;
    bool operator==(const _tAcceptMinHQ&) const = default;
};

class TAcceptMinHQ : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 26;

    TAcceptMinHQ() = default;
    explicit TAcceptMinHQ(const _tAcceptMinHQ& data) : mData(data) {}

    const _tAcceptMinHQ& _data() const { return mData; }
    void set_data(const _tAcceptMinHQ& data) { mData = data; }

    void readStream(Vesk3Reader& reader) override;
    static _tAcceptMinHQ decode(const uint8_t* bytes, std::size_t available);

private:
    _tAcceptMinHQ mData;
};

}  // namespace nuvela
