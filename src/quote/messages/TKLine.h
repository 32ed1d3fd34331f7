#pragma once
// One K-line bar. Wire form, 40 bytes: ten u32 fields in the order of _tKLine, each
// zero-extended into 64 bits.
#include "quote/messages/Vesk3Data.h"

#include <cstddef>
#include <cstdint>

namespace nuvela {

struct _tKLine {
    int64_t time = 0;
    int64_t openPrice = 0;
    int64_t highPrice = 0;
    int64_t lowPrice = 0;
    int64_t closePrice = 0;
    int64_t holdVol = 0;
    int64_t acceptVol = 0;
    int64_t acceptMoney = 0;
    int64_t avPrice = 0;
    int64_t unused = 0;  // carried through, no meaning
    bool operator==(const _tKLine&) const = default;
};

class TKLine : public Vesk3Data {
public:
    static constexpr std::size_t kWireSize = 40;

    TKLine() = default;
    explicit TKLine(const _tKLine& data) : mData(data) {}

    const _tKLine& _data() const { return mData; }
    void set_data(const _tKLine& data) { mData = data; }

    void readStream(Vesk3Reader& reader) override;
    static _tKLine decode(const uint8_t* bytes, std::size_t available);

private:
    _tKLine mData;
};

}  // namespace nuvela
