#pragma once
// What the cells of one history answer are formatted with, and the formatting they share.
//
// A history row is drawn with the decimals and exchange zone of the product it was asked
// for and against the reference price of that answer, all taken when the request was
// sent: rows keep their text and colours when the selection moves on to another product.
// Colours are 0xRRGGBB values of the plain system colours, not the table colour settings.
#include "shell/kit/TableCellModel.h"

#include <cstdint>
#include <string>

namespace nuvela {

struct HistoryCellContext {
    int dot = 0;                 // implied decimal places of prices
    int zoneHours = 8;           // the product's exchange zone, hours east of UTC
    int64_t referencePrice = 0;  // up above, down below, equal white
};

class HistoryCell {
public:
    static constexpr uint32_t kRed = 0xFF0000;
    static constexpr uint32_t kGreen = 0x00FF00;
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kYellow = 0xFFFF00;
    static constexpr const char* kUnknownText = "---";
    static constexpr const char* kSecondsPattern = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* kMinutesPattern = "yyyy-MM-dd HH:mm";

    // Red above the reference, green below, white when equal (signed 64-bit comparison).
    static uint32_t priceColor(int64_t price, int64_t reference);

    // The model of a cell whose column the record does not know: yellow "---".
    static TableCellModel unknown();
    // Exchange wall-clock text of a wire time; "0" before 1970.
    static TableCellModel time(int64_t wireTime, const std::string& pattern, const HistoryCellContext& context);
    // A price with the product's decimals in its up/down colour.
    static TableCellModel price(int64_t value, const HistoryCellContext& context);
    // A price with the product's decimals that is not coloured against the reference.
    static TableCellModel plainPrice(int64_t value, const HistoryCellContext& context);
    // A volume, open interest or turnover as a whole number.
    static TableCellModel volume(int64_t value);

private:
    static TableCellModel model(std::string text, uint32_t color);
};

}  // namespace nuvela
