/*
 * Decodes fixed-size product records from a field reader into product objects. Both the single and
 * the batch read end in readInto, which takes the fields strictly in record order, so the reader
 * must stand on a record's first byte at entry and stands on the next record afterwards. The batch
 * read first limits the announced count to what the bytes can hold, then fills a preallocated
 * block in reading order.
 */
#include "foundation/catalogue/ProductCodeV3Record.h"

#include "foundation/PinyinKey.h"
#include "foundation/ServerText.h"
#include "foundation/catalogue/ProductNameStyle.h"
#include "platform/Log.h"
#include "quote/wire/Vesk3Reader.h"

#include <algorithm>
#include <string>

namespace nuvela {

ProductPtr ProductCodeV3Record::read(Vesk3Reader& reader, int32_t productCodeType, const ProductNameStyle& style) {
    auto product = std::make_shared<ProductCodeV3>();
    readInto(*product, reader, productCodeType, style);
    return product;
}

void ProductCodeV3Record::readInto(ProductCodeV3& product, Vesk3Reader& reader, int32_t productCodeType,
                                   const ProductNameStyle& style) {
    // The reads consume 2 + 2 + 1 + 3 x 32 + 1 + 1 + 1 = 104 bytes, which is kSize. Adding,
    // dropping or reordering one shifts every later field and all the records after it.
    product.setCodeIndex(reader.readWord());
    product.setMarket(reader.readWord());
    product.setSubMarketKind(static_cast<int32_t>(reader.readByte()));
    // A text whose bytes are not GB 18030 reads as no text.
    // Direction controls in a name would reorder what the tables show after it.
    std::string name = ServerText::displayable(reader.readStringCountBytes(kTextBytes).value_or(std::string()));
    product.setPinyin(PinyinKey::ofName(name));
    product.setAlias(ServerText::displayable(reader.readStringCountBytes(kTextBytes).value_or(std::string())));
    std::string alias2 = ServerText::displayable(reader.readStringCountBytes(kTextBytes).value_or(std::string()));
    product.setDot(reader.readByte());
    product.setValid(reader.readByte() != 0);
    product.setReserve(static_cast<int32_t>(reader.readByte()));
    product.setProductCodeType(productCodeType);
    product.setName(style.displayName(name, alias2));
    // Moved last, because displayName above still reads alias2 as the English name.
    product.setAlias2(std::move(alias2));
}

std::vector<ProductPtr> ProductCodeV3Record::readRecords(Vesk3Reader& reader, uint32_t count,
                                                         std::size_t availableBytes, int32_t productCodeType,
                                                         const ProductNameStyle& style, std::string_view source) {
    const std::size_t whole = availableBytes / kSize;
    // With 250 bytes and a count of 3, whole is 2 and taken is 2; the 42 bytes left over are not
    // read.
    const std::size_t taken = std::min<std::size_t>(count, whole);
    if (taken < count) {
        // A string_view need not end in NUL, so its length is passed as the precision.
        nlog("%.*s: %u records announced, %zu present%s", static_cast<int>(source.size()), source.data(), count,
             whole, availableBytes % kSize != 0 ? ", a partial record dropped" : "");
    }
    std::vector<ProductPtr> products = makeProductBlock(taken);
    for (const auto& product : products) readInto(*product, reader, productCodeType, style);
    return products;
}

}  // namespace nuvela
