#pragma once
// A ten-byte product code of the second-generation requests: u16 mar, then eight bytes.
// The news list puts a news category in mar with eight zero bytes, or ten 0xFF bytes for
// all news.
#include "quote/messages/Vesk2Data.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace nuvela {

struct _tQuoteAlias2 {
    uint16_t mar = 0;
    std::array<uint8_t, 8> alias2{};
    bool operator==(const _tQuoteAlias2&) const = default;
};

class TQuoteAlias2 : public Vesk2Data {
public:
    static constexpr std::size_t kWireSize = 10;

    TQuoteAlias2() = default;
    explicit TQuoteAlias2(const _tQuoteAlias2& qa2) : mQa2(qa2) {}

    const _tQuoteAlias2& _qa2() const { return mQa2; }
    void set_qa2(const _tQuoteAlias2& qa2) { mQa2 = qa2; }

    void writeStream(Vesk3Writer& writer) override;
    void readStream(Vesk3Reader& reader) override;

private:
    _tQuoteAlias2 mQa2;
};

}  // namespace nuvela
