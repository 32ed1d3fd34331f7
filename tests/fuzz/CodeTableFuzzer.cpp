// libFuzzer target: code-table files (the bundle's and the data directory's copies) and
// code-table updates from the server merged into a catalogue: the header, the record
// count against the bytes present, the records' text fields.
#include "FuzzSupport.h"
#include "foundation/catalogue/CodeTableFile.h"
#include "foundation/catalogue/CodeTableV3.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "foundation/SampleToT.h"
#include "foundation/catalogue/ProductNameStyle.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const SampleToT sampleChange;
    const ProductNameStyle style(ProductNameStyle::Language::Traditional, sampleChange);
    for (const int32_t type : {ProductCodeV3::kFutures, ProductCodeV3::kStocks}) {
        const auto contents = CodeTableFile::parse(bytes, type, style, "FutureTable.dat");
        fuzz::require(contents.products.size() == contents.recordCount, "record count differs from the records");
        if (CodeTableFile::isWhole(bytes)) {
            const uint32_t announced = uint8_t(bytes[4]) | (uint32_t(uint8_t(bytes[5])) << 8);
            fuzz::require(contents.recordCount == announced, "a whole table read short");
        }
    }
    // The same bytes as an update's data, announced with a count taken from the input:
    // a whole replacement of each list, then a merge into it. One catalogue serves every
    // input; the replacements keep it from growing.
    if (size >= 2) {
        static CodeTableV3* catalogue = [] {
            auto* made = new CodeTableV3("/nonexistent-fuzz-data");
            made->setArchivesDeferred(true);  // no archive is written for a fuzz input
            return made;
        }();
        const uint32_t count = data[0] | (uint32_t(data[1]) << 8);
        const std::vector<uint8_t> body(data + 2, data + size);
        for (const char* file : {"FutureTable.dat", "StockTable.dat"}) {
            catalogue->updateCodeTableV3(file, 1, true, count, body);
            catalogue->updateCodeTableV3(file, 2, false, count, body);
        }
    }
    return 0;
}
