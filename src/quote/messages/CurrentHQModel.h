#pragma once
// The text and colour of one current-quote cell, handed from the record that formats it
// to the table that shows it. Colours are 0xRRGGBB values (no toolkit type here).
#include <cstdint>
#include <string>
#include <utility>

namespace nuvela {

class CurrentHQModel {
public:
    // The table colours: prices above their reference red, below green, equal white;
    // plain fields white, volume fields yellow (on black).
    static constexpr uint32_t kUpColor = 0xFF0000;
    static constexpr uint32_t kDownColor = 0x00FF00;
    static constexpr uint32_t kEqualColor = 0xFFFFFF;
    static constexpr uint32_t kGeneralColor = 0xFFFFFF;
    static constexpr uint32_t kVolumeColor = 0xFFFF00;
    static constexpr uint32_t kYellowColor = 0xFFFF00;  // columns the record does not know

    // The colour of a price against its reference, compared as signed 64-bit numbers.
    static constexpr uint32_t priceColor(int64_t reference, int64_t price) {
        return price > reference ? kUpColor : price < reference ? kDownColor : kEqualColor;
    }

    uint32_t color() const { return mColor; }
    void setColor(uint32_t color) { mColor = color; }
    const std::string& stringValue() const { return mStringValue; }
    void setStringValue(std::string text) { mStringValue = std::move(text); }

private:
    uint32_t mColor = 0;
    std::string mStringValue;
};

}  // namespace nuvela
