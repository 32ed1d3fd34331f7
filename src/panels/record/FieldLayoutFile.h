#pragma once
// The saved field list of one product type: a keyed archive in the data directory, named
// by the strings table ("detailViewDatName" for futures, "detailViewStockDatName" for
// stocks), whose root key holds the list of field descriptors.
//
// Reading never fails: a missing file gives the default list, which is written at once; a
// file that cannot be read or decoded (not a regular file, too large, not an archive,
// another root key, not a field list) gives the default list and one log line, and is left
// exactly as it is until the user saves. Saving replaces the whole file atomically.
#include "panels/record/FieldLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuvela {

class FieldLayoutFile {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    enum class Source {
        Saved,          // the user's saved list
        DefaultsWritten,  // no file: the defaults, now saved
        DefaultsOnly,   // the file did not decode: the defaults, the file untouched
    };
    struct Loaded {
        FieldLayout::List headers;
        Source source = Source::DefaultsOnly;
    };

    static std::string fileName(int32_t productType);
    static std::string archiveKey(int32_t productType);
    static std::string path(const std::string& directory, int32_t productType);

    static Loaded load(const std::string& directory, int32_t productType);
    // False when the file could not be written (logged); the old file is then intact.
    static bool save(const std::string& directory, int32_t productType, const FieldLayout::List& headers);
};

}  // namespace nuvela
