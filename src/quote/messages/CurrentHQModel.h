#pragma once
// The text and colour of one current-quote cell, handed from the record that formats it
// to the table that shows it. Colours are 0xRRGGBB values (no toolkit type here). The
// tone says which of the table colours the cell takes, so that a table can show the
// colours the user set instead of the fixed defaults.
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

    enum class Tone : uint8_t { General, Volume, Up, Down, Equal, Unknown };

    // The colour of a price against its reference, compared as signed 64-bit numbers.
    static constexpr uint32_t priceColor(int64_t reference, int64_t price) {
        return price > reference ? kUpColor : price < reference ? kDownColor : kEqualColor;
    }
    static constexpr Tone priceTone(int64_t reference, int64_t price) {
        return price > reference ? Tone::Up : price < reference ? Tone::Down : Tone::Equal;
    }
    static constexpr uint32_t defaultColorOf(Tone tone) {
        switch (tone) {
            case Tone::General: return kGeneralColor;
            case Tone::Volume: return kVolumeColor;
            case Tone::Up: return kUpColor;
            case Tone::Down: return kDownColor;
            case Tone::Equal: return kEqualColor;
            case Tone::Unknown: break;
        }
        return kYellowColor;
    }

    uint32_t color() const { return mColor; }
    void setColor(uint32_t color) { mColor = color; }
    Tone tone() const { return mTone; }
    // The tone and its default colour.
    void setTone(Tone tone) {
        mTone = tone;
        mColor = defaultColorOf(tone);
    }
    const std::string& stringValue() const { return mStringValue; }
    void setStringValue(std::string text) { mStringValue = std::move(text); }

private:
    uint32_t mColor = 0;
    Tone mTone = Tone::General;
    std::string mStringValue;
};

}  // namespace nuvela
