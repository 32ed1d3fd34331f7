#pragma once
// The current quote of one product with ten depth levels. Every field is a signed 64-bit
// integer in memory; on the wire (227 bytes) the fields are unsigned and zero-extended,
// turnover is the one 64-bit field.
#include "quote/messages/CurrentHQModel.h"
#include "quote/messages/Vesk3Data.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

class ProductCodeV3;

struct _tCurrentHqBSPV {
    int64_t buyPrice = 0;
    int64_t buyVol = 0;
    int64_t sellPrice = 0;
    int64_t sellVol = 0;
    bool operator==(const _tCurrentHqBSPV&) const = default;
};

struct _tCurrentHQ {
    int64_t CodeIndex = 0;
    int64_t UpdateTime = 0;  // seconds since 1900-01-01, exchange wall clock
    int64_t XFlag = 0;       // carried through, no meaning
    int64_t Open_Price = 0;
    int64_t High_Price = 0;
    int64_t Low_Price = 0;
    int64_t Close_Price = 0;
    int64_t Last_Price = 0;
    int64_t Accept_Vol = 0;
    int64_t Accept_Money = 0;
    int64_t Hold_Vol = 0;
    int64_t Account_Price = 0;
    int64_t Fore_Close_Price = 0;  // previous close: the reference of the up/down colours
    int64_t Buy_Num = 0;
    int64_t Sell_Num = 0;
    int64_t Current_Accept_Vol = 0;
    int64_t Current_Hold_Vol = 0;
    int64_t LastCloseHold = 0;
    _tCurrentHqBSPV bspv[11];  // levels 1..10; entry 0 is not on the wire
    bool operator==(const _tCurrentHQ&) const = default;
};

class TCurrentHQ : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 227;

    TCurrentHQ() = default;
    explicit TCurrentHQ(const _tCurrentHQ& data) : mData(data) {}

    const _tCurrentHQ& _currentHQ() const { return mData; }
    void set_currentHQ(const _tCurrentHQ& data) { mData = data; }

    void readStream(Vesk3Reader& reader) override;
    static _tCurrentHQ decode(const uint8_t* bytes, std::size_t available);

    // Applies one pushed change: the time of day of UpdateTime becomes hour:minute:second
    // (the day is kept), then the field that hqType names (4..68) takes aValue whole. Ids
    // that name no field change only the time. Pass TSingleHQV3::widenedValue().
    void resetTCurrentHQByHQType(int32_t hqType, int64_t aValue, int32_t hour, int32_t minute, int32_t second);

    // The text and colour of one quote cell for a column id. `product` is the product the
    // row shows (may be null); the second form looks it up by (productType, CodeIndex).
    CurrentHQModel getCurrentHQModelWtihNetID(int32_t netId, const ProductCodeV3* product) const;
    CurrentHQModel getCurrentHQModelWtihNetID(int32_t netId, int32_t productType) const;


private:
    int64_t* fieldOf(int32_t hqType);
    _tCurrentHQ mData;
};

}  // namespace nuvela
