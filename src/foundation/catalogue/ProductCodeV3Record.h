#pragma once
// The 104-byte product record of the code-table files and of the server's code-table
// updates (all integers little-endian, texts GB 18030 and NUL-padded):
//
//   0  u16 CodeIndex      37  32 bytes Alias        102  u8 Valid (non-zero true)
//   2  u16 Market         69  32 bytes Alias2       103  u8 Reserve
//   4  u8  SubMarketKind  101 u8 Dot
//   5  32 bytes Name
#include "foundation/catalogue/ProductCodeV3.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nuvela {

class ProductNameStyle;
class Vesk3Reader;

class ProductCodeV3Record {
public:
    static constexpr std::size_t kSize = 104;
    static constexpr int kTextBytes = 32;

    // Reads one record into a new product of the given type. The pinyin always comes from
    // the simplified name; the shown name follows the style.
    static ProductPtr read(Vesk3Reader& reader, int32_t productCodeType, const ProductNameStyle& style);
    static void readInto(ProductCodeV3& product, Vesk3Reader& reader, int32_t productCodeType,
                         const ProductNameStyle& style);

    // Reads `count` records, capped by the whole records the reader's bytes hold
    // (`availableBytes`); a cap or a trailing partial record is logged once, naming `source`.
    // The products are allocated together (makeProductBlock).
    static std::vector<ProductPtr> readRecords(Vesk3Reader& reader, uint32_t count, std::size_t availableBytes,
                                               int32_t productCodeType, const ProductNameStyle& style,
                                               std::string_view source);
};

}  // namespace nuvela
