#pragma once
// The text and colour of one history-record cell, handed from the record that formats it
// to the table that shows it. Colours are 0xRRGGBB values, so code without any toolkit
// can fill it; the table converts the colour with ModelColor.
#include <cstdint>
#include <string>
#include <utility>

namespace nuvela {

class TableCellModel {
public:
    uint32_t color() const { return mColor; }
    void setColor(uint32_t color) { mColor = color; }
    const std::string& stringValue() const { return mStringValue; }
    void setStringValue(std::string text) { mStringValue = std::move(text); }

private:
    uint32_t mColor = 0;
    std::string mStringValue;
};

}  // namespace nuvela
