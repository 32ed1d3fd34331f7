#pragma once
// A code-table file ("FutureTable.dat", "StockTable.dat"): u32 version, u16 record count,
// then the 104-byte product records back to back (ProductCodeV3Record).
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class ProductNameStyle;

class CodeTableFile {
public:
    static constexpr std::size_t kHeaderSize = 6;

    struct Contents {
        uint32_t version = 0;
        uint32_t recordCount = 0;  // the records actually read (the header's count, capped)
        std::vector<ProductPtr> products;
    };

    // Decodes a whole file. Missing bytes never invent records: the count is capped by the
    // whole records present, and a cap is logged once, naming `source`.
    static Contents parse(std::string bytes, int32_t productCodeType, const ProductNameStyle& style,
                          std::string_view source);

    // True when the file holds exactly the records its header announces.
    static bool isWhole(std::string_view bytes);
};

}  // namespace nuvela
