/*
 * Stores the catalogue's counters as one archive object and restores them from parsed JSON. Both
 * directions use the same key strings, so a key changed on one side only would leave the other
 * unable to find its value.
 */
#include "foundation/catalogue/CodeTableCounters.h"

#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ArchiveEncoder.h"

namespace nuvela {

void CodeTableCounters::encodeWithCoder(ArchiveEncoder& coder) const {
    coder.beginObject();
    coder.encodeInt64("kFileVersionKey", FileVersion);
    coder.encodeInt("kCodeNumKey", CodeNum);
    coder.encodeInt64("kFileVersionStockKey", FileVersionStock);
    // A count above 2147483647 is written as a negative number; the unsigned cast on reading
    // restores it.
    coder.encodeInt("kCodeNumStockKey", static_cast<int32_t>(CodeNumStock));
    coder.endObject();
}

CodeTableCounters CodeTableCounters::initWithCoder(const nlohmann::json& value) {
    ArchiveDecoder::requireObject(value, "code-table header");
    CodeTableCounters counters;
    counters.FileVersion = static_cast<uint32_t>(ArchiveDecoder::decodeInt64(value, "kFileVersionKey"));
    counters.CodeNum = static_cast<uint16_t>(ArchiveDecoder::decodeInt64(value, "kCodeNumKey"));
    counters.FileVersionStock = static_cast<uint32_t>(ArchiveDecoder::decodeInt64(value, "kFileVersionStockKey"));
    counters.CodeNumStock = static_cast<uint32_t>(ArchiveDecoder::decodeInt64(value, "kCodeNumStockKey"));
    return counters;
}

}  // namespace nuvela
