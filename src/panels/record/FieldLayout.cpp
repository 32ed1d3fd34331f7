/*
 * Builds the default quote field lists and maps one ordered list to two side-by-side tables and
 * back. The merged list is the real layout: split deals it out by even and odd position, merge
 * reads the rows back left before right, and changeField edits the merged list and returns a new
 * one, so its caller has to split the result again. Nothing here holds state; the input tables are
 * never changed.
 */
#include "panels/record/FieldLayout.h"

#include "platform/StringsTable.h"

#include <algorithm>
#include <utility>

namespace nuvela {

namespace {

struct DefaultField {
    int32_t netId;
    int32_t tableColumnIndex;
    const char* titleKey;
    bool show;
};

// Titles are looked up while the list is built, so a new list is made on every call rather than
// kept as a constant table. The order of the entries is kept, because position alone decides the
// table and row of a field.
FieldLayout::List listOf(std::initializer_list<DefaultField> fields) {
    FieldLayout::List headers;
    headers.reserve(fields.size());
    for (const DefaultField& field : fields) {
        headers.emplace_back(field.netId, field.tableColumnIndex, StringsTable::localized(field.titleKey, field.titleKey),
                             field.show);
    }
    return headers;
}

}  // namespace

// Neighbouring entries share a row, such as buy price on the left and buy volume on the right. The
// last entry has show false but still takes a position: the 18 entries make 9 rows.
FieldLayout::List FieldLayout::futuresDefaultHeaders() {
    return listOf({
        {14, 20, "idBuyPrice", true},   {15, 21, "idBuyVol", true},
        {16, 22, "idSellPrice", true},  {17, 23, "idSellVol", true},
        {9, 9, "idLastPrice", true},    {6, 14, "idForeClosePriceShort", true},
        {5, 5, "idOpenPrice", true},    {10, 10, "idAcceptVol", true},
        {7, 6, "idHighPrice", true},    {11, 12, "idHoldVol", true},
        {8, 7, "idLowPrice", true},     {46, 15, "idBuyNum", true},
        {47, 16, "idSellNum", true},    {4, 8, "idClosePrice", true},
        {40, 18, "idCurrentHoldVol", true}, {12, 11, "idAcceptMoney", true},
        {48, 19, "idLastCloseHold", true},  {18, 24, "idBuyPrice2", false},
    });
}

// Ask levels run from 5 down to 1 and bid levels from 1 to 5, so the best prices meet in the
// middle. Adding or removing a single entry would move everything after it to the other table and
// part prices from their volumes.
FieldLayout::List FieldLayout::stockDefaultHeaders() {
    return listOf({
        {32, 38, "idSellPrice5", true}, {33, 39, "idSellVol5", true},
        {28, 34, "idSellPrice4", true}, {29, 35, "idSellVol4", true},
        {24, 30, "idSellPrice3", true}, {25, 31, "idSellVol3", true},
        {20, 26, "idSellPrice2", true}, {21, 27, "idSellVol2", true},
        {16, 22, "idSellPrice1", true}, {17, 23, "idSellVol1", true},
        {14, 20, "idBuyPrice1", true},  {15, 21, "idBuyVol1", true},
        {18, 24, "idBuyPrice2", true},  {19, 25, "idBuyVol2", true},
        {22, 28, "idBuyPrice3", true},  {23, 29, "idBuyVol3", true},
        {26, 32, "idBuyPrice4", true},  {27, 33, "idBuyVol4", true},
        {30, 36, "idBuyPrice5", true},  {31, 37, "idBuyVol5", true},
        {9, 9, "idLastPrice", true},    {6, 14, "idForeClosePriceShort", true},
        {5, 5, "idOpenPrice", true},    {10, 10, "idAcceptVol", true},
        {7, 6, "idHighPrice", true},    {11, 12, "idHoldVol", true},
        {8, 7, "idLowPrice", true},     {46, 15, "idBuyNum", true},
        {47, 16, "idSellNum", true},    {4, 8, "idClosePrice", true},
        {40, 18, "idCurrentHoldVol", true}, {12, 11, "idAcceptMoney", true},
    });
}

FieldLayout::List FieldLayout::defaultHeaders(int32_t productType) {
    // Every type but stocks shares the futures list, as it shares the futures file.
    return productType == 1 ? stockDefaultHeaders() : futuresDefaultHeaders();
}

// Five fields A B C D E give A C E on the left and B D on the right. The left table is thus as
// long as the right one or one longer, which changeField relies on.
FieldLayout::Tables FieldLayout::split(const List& headers) {
    Tables tables;
    for (std::size_t n = 0; n < headers.size(); ++n) (n % 2 == 0 ? tables.left : tables.right).push_back(headers[n]);
    return tables;
}

// Undoes split. The two size checks let the longer table's last row stand alone, as with an odd
// number of fields.
FieldLayout::List FieldLayout::merge(const Tables& tables) {
    List headers;
    const std::size_t rows = std::max(tables.left.size(), tables.right.size());
    for (std::size_t row = 0; row < rows; ++row) {
        if (row < tables.left.size()) headers.push_back(tables.left[row]);
        if (row < tables.right.size()) headers.push_back(tables.right[row]);
    }
    return headers;
}

int FieldLayout::rowCount(const Tables& tables) {
    return static_cast<int>(std::max(tables.left.size(), tables.right.size()));
}

// The position computed from table and row matches the merged list only for tables shaped as split
// makes them.
std::optional<FieldLayout::List> FieldLayout::changeField(const Tables& tables, int table, int row,
                                                          const TableHeader& chosen) {
    if (table != 0 && table != 1) return std::nullopt;
    const List& clickedTable = table == 0 ? tables.left : tables.right;
    // The row is checked against the clicked table, not the taller one: with five fields, row 2
    // exists on the left but not on the right.
    if (row < -1 || row >= static_cast<int>(clickedTable.size())) return std::nullopt;
    List all = merge(tables);
    const auto shown = std::find_if(all.begin(), all.end(),
                                    [&](const TableHeader& header) { return header.netId() == chosen.netId(); });
    if (row == -1) {
        if (shown == all.end()) all.push_back(chosen);
        return all;
    }
    // The clicked row's place in the merged list: row r of the left table is 2r, of the right 2r + 1.
    const std::size_t clicked = static_cast<std::size_t>(row) * 2 + static_cast<std::size_t>(table);
    if (shown != all.end()) {
        // The descriptor already in the list moves, and the passed one serves only to find it by
        // netId. With A B C D E, choosing A on row 1 of the right table swaps positions 0 and 3,
        // giving D B C A E.
        std::swap(*shown, all[clicked]);
    } else {
        all[clicked] = chosen;
    }
    return all;
}

}  // namespace nuvela
