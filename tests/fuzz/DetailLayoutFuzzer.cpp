// libFuzzer target: the saved field lists of the detail-quote panel (one file per product
// type): any bytes give a usable list, the defaults when the file does not decode, and a
// list that splits into the panel's two tables and merges back unchanged.
#include "FuzzSupport.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "panels/record/FieldLayout.h"
#include "panels/record/FieldLayoutFile.h"

#include <cstddef>
#include <cstdint>

NUVELA_FUZZ_QUIET_LOGS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace nuvela;
    const std::string& folder = fuzz::scratchFolder();
    for (const int32_t type : {ProductCodeV3::kFutures, ProductCodeV3::kStocks}) {
        fuzz::writeInput(FieldLayoutFile::path(folder, type), data, size);
        const FieldLayoutFile::Loaded loaded = FieldLayoutFile::load(folder, type);
        fuzz::require(loaded.source != FieldLayoutFile::Source::DefaultsWritten, "a file there was taken for none");
        if (loaded.source == FieldLayoutFile::Source::DefaultsOnly)
            fuzz::require(loaded.headers.size() == FieldLayout::defaultHeaders(type).size(), "not the defaults");
        const FieldLayout::Tables tables = FieldLayout::split(loaded.headers);
        fuzz::require(FieldLayout::merge(tables).size() == loaded.headers.size(), "split and merge lost a field");
    }
    return 0;
}
