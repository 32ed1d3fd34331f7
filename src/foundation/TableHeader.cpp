/*
 * Holds the catalogue of table columns and the list of columns shown, and keeps the shown list in
 * a file. Both lists are built from one column table, so a column has the same ids and title key
 * in each. loadHeadersFile sets the data directory and replaces the shown list with the file's, or
 * with the defaults when the file is missing or does not decode. saveHeadersFile needs that
 * directory, so it writes nothing before a load has supplied it. One class is both the single
 * column record and the shared holder of the lists.
 */
#include "foundation/TableHeader.h"

#include "platform/Files.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/StringsTable.h"

#include <limits>

namespace nuvela {

namespace {

const char* const kRootKey = "HeaderFileKey";

struct Column {
    int32_t netId;
    int32_t tableColumnIndex;
    std::string titleKey;
};

// The 59 catalogue columns in order: the name and alias columns, the quote fields, then
// four columns (bid price, bid volume, ask price, ask volume) for each of ten depth levels.
std::vector<Column> catalogueColumns() {
    // Each entry is field id, table column index, title key. Index 4 is not used, so from
    // "idOpenPrice" on the index is one more than the position in this vector; look columns up by
    // id or index, not by position.
    std::vector<Column> columns = {
        {0, 0, "productName"},         {10000, 1, "idAlais"},          {10001, 2, "idAlais2"},
        {3, 3, "idUpdateTime"},        {5, 5, "idOpenPrice"},          {7, 6, "idHighPrice"},
        {8, 7, "idLowPrice"},          {4, 8, "idClosePrice"},         {9, 9, "idLastPrice"},
        {10, 10, "idAcceptVol"},       {12, 11, "idAcceptMoney"},      {11, 12, "idHoldVol"},
        {13, 13, "idAccountPrice"},    {6, 14, "idForeClosePrice"},    {46, 15, "idBuyNum"},
        {47, 16, "idSellNum"},         {36, 17, "idCurrentAcceptVol"}, {40, 18, "idCurrentHoldVol"},
        {48, 19, "idLastCloseHold"},
    };
    static const char* const kLevelKeys[] = {"idBuyPrice", "idBuyVol", "idSellPrice", "idSellVol"};
    for (int32_t level = 1; level <= 10; ++level) {
        // Levels 1-5 use field ids 14-33, levels 6-10 field ids 49-68.
        const int32_t firstId = level <= 5 ? 14 + 4 * (level - 1) : 49 + 4 * (level - 6);
        for (int32_t d = 0; d < 4; ++d) {
            // Level 6 with d = 0 gives field id 49, column index 40 and key "idBuyPrice6"; level 5
            // with d = 3 ends the first block at id 33, index 39.
            columns.push_back({firstId + d, 20 + 4 * (level - 1) + d, kLevelKeys[d] + std::to_string(level)});
        }
    }
    return columns;
}

TableHeader recordOf(const Column& column) {
    return TableHeader(column.netId, column.tableColumnIndex, StringsTable::localized(column.titleKey, column.titleKey),
                       true);
}

// Reads a whole number that fits 32 bits. The range is tested on the 64-bit value, before the cast
// could cut it; a missing key, a text or a fraction such as 5.0 gives none.
std::optional<int32_t> int32Of(const nlohmann::json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

// All or nothing: one bad record rejects the whole list. An empty array is rejected too, so a file
// can never leave the table without columns.
std::optional<TableHeader::List> decodeList(const nlohmann::json& archived) {
    if (!archived.is_array() || archived.empty()) return std::nullopt;
    TableHeader::List list;
    for (const nlohmann::json& record : archived) {
        std::optional<TableHeader> header = TableHeader::decode(record);
        if (!header) return std::nullopt;
        list.push_back(std::move(*header));
    }
    return list;
}

}  // namespace

TableHeader& TableHeader::getInstance() {
    static TableHeader* model = new TableHeader;
    return *model;
}

// Both lists come from static functions that read no member, so they do not depend on the order in
// which the fields are initialised.
TableHeader::TableHeader() : arrayHeaders_(createNetId()), arrayShowHeaders_(defaultShowHeader()) {}

TableHeader::TableHeader(int32_t netId, int32_t tableColumnIndex, std::string titleName, bool isShow)
    : netId_(netId), tableColumnIndex_(tableColumnIndex), title_(std::move(titleName)), show_(isShow) {}

TableHeader::List TableHeader::createNetId() {
    List headers;
    for (const Column& column : catalogueColumns()) headers.push_back(recordOf(column));
    return headers;
}

// The order of the ids is the order of display, which differs from the catalogue's: 5 (open) comes
// before 4 (close). Of the depth levels only the first, ids 14 to 17, is included. An id that the
// catalogue lacks would be skipped silently.
TableHeader::List TableHeader::defaultShowHeader() {
    static const int32_t kDefaultIds[] = {0, 5, 7, 8, 4, 9, 10, 12, 11, 13, 6, 46, 47, 36, 40, 48, 14, 15, 16, 17};
    const std::vector<Column> columns = catalogueColumns();
    List headers;
    for (const int32_t netId : kDefaultIds) {
        for (const Column& column : columns) {
            if (column.netId == netId) {
                headers.push_back(recordOf(column));
                break;
            }
        }
    }
    return headers;
}

std::string TableHeader::headersFilePath() const {
    return nuvelaDir_ + "/" + StringsTable::localized("headDatName", "tableheaders.dat");
}

void TableHeader::loadHeadersFile(const std::string& nuvelaDir) {
    // Set before anything else, since both the path below and saveHeadersFile are derived from it.
    nuvelaDir_ = nuvelaDir;
    const std::string path = headersFilePath();
    if (!fileExists(path)) {
        arrayShowHeaders_ = defaultShowHeader();
        // Only a missing file is created here; one that exists but cannot be used is left
        // untouched by the branches below.
        saveHeadersFile();
        return;
    }
    const std::optional<nlohmann::json> archived = KeyedArchive::read(path, kRootKey);
    if (!archived) {  // the archive layer has logged why; keep the file for the user
        arrayShowHeaders_ = defaultShowHeader();
        return;
    }
    std::optional<List> decoded = decodeList(*archived);
    if (!decoded) {
        nlog("%s: not a column list, default columns shown", path.c_str());
        arrayShowHeaders_ = defaultShowHeader();
        return;
    }
    // Replaced only after the whole list has decoded, so a damaged file never leaves a partly
    // filled one.
    arrayShowHeaders_ = std::move(*decoded);
}

void TableHeader::saveHeadersFile() const {
    if (nuvelaDir_.empty()) {
        nlog("column set not saved: no data directory");
        return;
    }
    nlohmann::json records = nlohmann::json::array();
    for (const TableHeader& header : arrayShowHeaders_) records.push_back(header.encode());
    KeyedArchive::write(headersFilePath(), kRootKey, records);
}

// Gives the position among the shown columns, not the table column index, and the first one if an
// id occurs twice. Compare with kNotFound before using it as an index.
std::size_t TableHeader::indexOfNetId(int32_t netId) const {
    for (std::size_t n = 0; n < arrayShowHeaders_.size(); ++n) {
        if (arrayShowHeaders_[n].netId() == netId) return n;
    }
    return kNotFound;
}

std::string TableHeader::description() const {
    return "netid = " + std::to_string(netId_) + "  tableColumnIndex = " + std::to_string(tableColumnIndex_) +
           " title = " + title_ + " , show = " + (show_ ? "YES" : "NO");
}

void TableHeader::showArrayHeaders() const {
    for (const TableHeader& header : arrayHeaders_) nlog("%s", header.description().c_str());
}

// The four keys and their value types must stay in step with decode, which refuses a record
// lacking any of them.
nlohmann::json TableHeader::encode() const {
    return {{"NetId", netId_}, {"TableColumnIndex", tableColumnIndex_}, {"Title", title_}, {"Show", show_}};
}

// Keys beyond the four are ignored. The title comes back as it was stored and is not looked up
// again in the strings table.
std::optional<TableHeader> TableHeader::decode(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    const std::optional<int32_t> netId = int32Of(record, "NetId");
    const std::optional<int32_t> column = int32Of(record, "TableColumnIndex");
    const auto title = record.find("Title");
    const auto show = record.find("Show");
    if (!netId || !column || title == record.end() || !title->is_string() || show == record.end() ||
        !show->is_boolean()) {
        return std::nullopt;
    }
    return TableHeader(*netId, *column, title->get<std::string>(), show->get<bool>());
}

// The title counts as well, so the same column with titles in two languages compares unequal.
bool TableHeader::operator==(const TableHeader& other) const {
    return netId_ == other.netId_ && tableColumnIndex_ == other.tableColumnIndex_ && title_ == other.title_ &&
           show_ == other.show_;
}

}  // namespace nuvela
