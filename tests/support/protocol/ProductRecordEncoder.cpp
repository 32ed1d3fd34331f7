/*
 * Packs products back to back into fixed-size records, with no count or separator, so a reader
 * finds record n at n times the record size.
 */
#include "support/protocol/ProductRecordEncoder.h"

#include "quote/wire/Vesk3StreamBuffer.h"
#include "quote/wire/Vesk3Writer.h"

namespace nuvela {

namespace {
constexpr int kTextBytes = 32;
// Must equal what the loop writes: two words (4), one byte, three texts (96) and three bytes make
// 104.
constexpr std::size_t kRecordSize = 104;
}  // namespace

Bytes ProductRecordEncoder::encode(const std::vector<ProductPtr>& products) {
    const auto out = Vesk3StreamBuffer::outputBufferWithCap(products.size() * kRecordSize);
    Vesk3Writer writer(out);
    for (const auto& product : products) {
        writer.writeWord(product->CodeIndex());
        writer.writeWord(product->Market());
        writer.writeByte(product->SubMarketKind());
        writer.writeString(product->Name(), kTextBytes);
        writer.writeString(product->Alias(), kTextBytes);
        writer.writeString(product->Alias2(), kTextBytes);
        writer.writeByte(product->Dot());
        writer.writeByte(product->Valid() ? 1 : 0);
        writer.writeByte(product->Reserve());
    }
    return out->getData();
}

}  // namespace nuvela
