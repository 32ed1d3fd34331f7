#pragma once
// The quote fields of the detail-quote panel: an ordered list of field descriptors laid
// out over two name/value tables, even positions in the left table and odd positions in
// the right, so that reading the tables row by row, left then right, gives the list.
// Futures and stocks have a default list each; the stock list puts the five ask levels
// over the five bid levels over the general fields.
#include "foundation/TableHeader.h"

#include <cstdint>
#include <optional>

namespace nuvela {

class FieldLayout {
public:
    using List = TableHeader::List;
    struct Tables {
        List left;   // positions 0, 2, 4, ...
        List right;  // positions 1, 3, 5, ...
    };

    // A new default list of the product type: the stock list for stocks (1), the futures
    // list for futures (0) and every other type.
    static List defaultHeaders(int32_t productType);
    static List futuresDefaultHeaders();
    static List stockDefaultHeaders();

    static Tables split(const List& headers);
    static List merge(const Tables& tables);
    // Rows of the taller table: the height of the field area in rows.
    static int rowCount(const Tables& tables);

    // The list after the user chose `chosen` from the context menu of table `table` (0 left,
    // 1 right) opened on `row`, or below the last row when row is -1. A field already shown
    // changes places with the clicked one; another field replaces it; below the rows the
    // field is appended unless it is shown already. None when table or row is not one of
    // the current tables.
    static std::optional<List> changeField(const Tables& tables, int table, int row, const TableHeader& chosen);
};

}  // namespace nuvela
