#pragma once
// The 104-byte product records of a code table, as the server sends them in a code-table
// answer: u16 CodeIndex, u16 Market, u8 SubMarketKind, 32-byte Name, 32-byte Alias,
// 32-byte Alias2 (GB 18030 texts), u8 Dot, u8 Valid, u8 Reserve.
#include "foundation/catalogue/ProductCodeV3.h"
#include "support/InboundFrame.h"

#include <vector>

namespace nuvela {

class ProductRecordEncoder {
public:
    static Bytes encode(const std::vector<ProductPtr>& products);
};

}  // namespace nuvela
