/*
 * Decodes a code-table file held in memory and checks whether its length agrees with its header.
 * Parsing accepts a file cut short and keeps the whole records, while the length check is strict
 * and builds no products.
 */
#include "foundation/catalogue/CodeTableFile.h"

#include "foundation/catalogue/ProductCodeV3Record.h"
#include "foundation/catalogue/Reader.h"
#include "platform/Log.h"
#include "quote/wire/Vesk3Reader.h"

#include <memory>

namespace nuvela {

CodeTableFile::Contents CodeTableFile::parse(std::string bytes, int32_t productCodeType,
                                             const ProductNameStyle& style, std::string_view source) {
    // Taken before the bytes are moved into the reader, because the record limit below still needs
    // the length.
    const std::size_t size = bytes.size();
    Contents contents;
    if (size == 0) return contents;  // a missing or empty file is an empty table
    if (size < kHeaderSize) {
        nlog("%.*s: %zu bytes, too short for a code-table header", static_cast<int>(source.size()), source.data(),
             size);
        return contents;
    }
    Vesk3Reader reader(std::make_shared<Reader>(std::move(bytes)));
    contents.version = reader.readDWord();
    const uint32_t count = reader.readWord();
    contents.products = ProductCodeV3Record::readRecords(reader, count, size - kHeaderSize, productCodeType, style,
                                                         source);
    contents.recordCount = static_cast<uint32_t>(contents.products.size());
    return contents;
}

bool CodeTableFile::isWhole(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return false;
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    // The count is low byte first: bytes 02 01 give 258 records, so a whole file has 6 + 258 * 104
    // = 26838 bytes.
    const uint32_t count = byte(4) | (byte(5) << 8);
    return bytes.size() == kHeaderSize + count * ProductCodeV3Record::kSize;
}

}  // namespace nuvela
