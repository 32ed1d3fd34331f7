#pragma once
// A broker's order number as the terminal tells numbers apart: the same number however it
// is written. Blanks around it (full-width ones too) and leading zeros make no other number:
// "0000001001", " 1001" and "1001" are one number, "000" and "0" another. Wherever numbers
// are compared (the numbers known, the rows and pushes an unknown order is looked for in)
// they are compared by this key; a number is shown as the broker wrote it.
//
// Qt-free.
#include <string>
#include <string_view>

namespace nuvela {

class TradeOrderNumber {
public:
    // The number's key: the text without the blanks around it and without its leading
    // zeros ("0" for zeros alone); empty for a text of blanks alone.
    static std::string key(std::string_view written);
};

}  // namespace nuvela
