/*
 * Loads and saves the field list of a product type as a keyed archive. A load first looks at the
 * file's state, then reads the archive, then decodes its records; a failure at any of these steps
 * ends in the default list. Only a missing file leads to a write during loading, so a file that
 * exists but can't be used is still there for the user.
 */
#include "panels/record/FieldLayoutFile.h"

#include "platform/Files.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"

#include <sys/stat.h>

#include <cerrno>

#include <optional>

namespace nuvela {

namespace {

constexpr int32_t kStocks = 1;

enum class FileState { Missing, Usable, Damaged };

// Only a regular file of a sane size is read: a FIFO, a device or a huge file is damage.
FileState stateOf(const std::string& path) {
    struct stat st {};
    // Only ENOENT counts as missing. Other errors, such as a denied directory, count as damage,
    // because a missing file is answered by writing the defaults.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileState::Missing : FileState::Damaged;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > FieldLayoutFile::kMaxFileBytes) {
        return FileState::Damaged;
    }
    return FileState::Usable;
}

// All or nothing: one record that does not decode rejects the whole list, since leaving it out
// would shift the later fields to the other table. An empty array is rejected too, matching save,
// which never writes one.
std::optional<FieldLayout::List> decodeList(const nlohmann::json& archived) {
    if (!archived.is_array() || archived.empty()) return std::nullopt;
    FieldLayout::List headers;
    headers.reserve(archived.size());
    for (const nlohmann::json& record : archived) {
        std::optional<TableHeader> header = TableHeader::decode(record);
        if (!header) return std::nullopt;
        headers.push_back(std::move(*header));
    }
    return headers;
}

}  // namespace

std::string FieldLayoutFile::fileName(int32_t productType) {
    return productType == kStocks ? StringsTable::localized("detailViewStockDatName", "detailViewStockDatName")
                                  : StringsTable::localized("detailViewDatName", "detailViewDatName");
}

std::string FieldLayoutFile::archiveKey(int32_t productType) {
    return productType == kStocks ? "detailQuoteHeaderStockFileKey" : "detailQuoteHeaderFileKey";
}

// The directory and the name are joined with a slash, so an empty directory would give a path in
// the root directory; save refuses it for that reason.
std::string FieldLayoutFile::path(const std::string& directory, int32_t productType) {
    return directory + "/" + fileName(productType);
}

FieldLayoutFile::Loaded FieldLayoutFile::load(const std::string& directory, int32_t productType) {
    const std::string file = path(directory, productType);
    switch (stateOf(file)) {
        case FileState::Missing: {
            Loaded loaded{FieldLayout::defaultHeaders(productType), Source::DefaultsWritten};
            save(directory, productType, loaded.headers);
            return loaded;
        }
        case FileState::Damaged:
            nlog("%s: not a readable field list file; default fields shown, file left as it is", file.c_str());
            return {FieldLayout::defaultHeaders(productType), Source::DefaultsOnly};
        case FileState::Usable: break;
    }
    const std::optional<nlohmann::json> archived = KeyedArchive::read(file, archiveKey(productType));
    if (!archived) return {FieldLayout::defaultHeaders(productType), Source::DefaultsOnly};  // logged there
    // A readable archive with the right key can still hold something other than field records, so
    // decoding has its own failure path and log line.
    std::optional<FieldLayout::List> headers = decodeList(*archived);
    if (!headers) {
        nlog("%s: not a field list; default fields shown, file left as it is", file.c_str());
        return {FieldLayout::defaultHeaders(productType), Source::DefaultsOnly};
    }
    return {std::move(*headers), Source::Saved};
}

bool FieldLayoutFile::save(const std::string& directory, int32_t productType, const FieldLayout::List& headers) {
    if (directory.empty()) {
        nlog("field list not saved: no data directory");
        return false;
    }
    if (headers.empty()) {
        // An empty list would leave every later panel of the type without fields.
        nlog("field list not saved: no fields");
        return false;
    }
    nlohmann::json records = nlohmann::json::array();
    // The records keep the list's order, which is the layout itself; no row or table is stored.
    for (const TableHeader& header : headers) records.push_back(header.encode());
    return KeyedArchive::write(path(directory, productType), archiveKey(productType), records);
}

}  // namespace nuvela
