#pragma once
// Quote field ids (hqType): one number per field of the current quote. A pushed change
// names the field it replaces by this id, and the quote tables use the same numbers as
// column ids. Within a depth level the four ids run bid price, bid volume, ask price,
// ask volume.
#include <cstdint>

namespace nuvela {

class QuoteFieldId {
public:
    static constexpr int32_t kName = 0;  // column only
    static constexpr int32_t kUpdateTime = 3;
    static constexpr int32_t kClose = 4;
    static constexpr int32_t kOpen = 5;
    static constexpr int32_t kForeClose = 6;
    static constexpr int32_t kHigh = 7;
    static constexpr int32_t kLow = 8;
    static constexpr int32_t kLast = 9;
    static constexpr int32_t kVolume = 10;
    static constexpr int32_t kOpenInterest = 11;
    static constexpr int32_t kTurnover = 12;
    static constexpr int32_t kSettlement = 13;
    static constexpr int32_t kLevel1 = 14;  // levels 1 to 5: 14..33
    static constexpr int32_t kCurrentVolume = 36;
    static constexpr int32_t kCurrentOpenInterest = 40;
    static constexpr int32_t kBuyNum = 46;
    static constexpr int32_t kSellNum = 47;
    static constexpr int32_t kLastCloseHold = 48;
    static constexpr int32_t kLevel6 = 49;  // levels 6 to 10: 49..68
    static constexpr int32_t kLastPushId = 68;
    static constexpr int32_t kAlias = 10000;   // column only
    static constexpr int32_t kAlias2 = 10001;  // column only

    enum LevelPart { kBuyPrice = 0, kBuyVol = 1, kSellPrice = 2, kSellVol = 3 };
    static constexpr int32_t kLevelCount = 10;

    // The depth level (1..10) of a level id, 0 for any other id.
    static constexpr int32_t levelOf(int32_t id) {
        if (id >= kLevel1 && id < kLevel1 + 20) return (id - kLevel1) / 4 + 1;
        if (id >= kLevel6 && id < kLevel6 + 20) return (id - kLevel6) / 4 + 6;
        return 0;
    }
    // Which of the four fields of its level a level id names.
    static constexpr int32_t levelPartOf(int32_t id) {
        return id >= kLevel6 ? (id - kLevel6) % 4 : (id - kLevel1) % 4;
    }
    static constexpr int32_t levelId(int32_t level, int32_t part) {
        return level <= 5 ? kLevel1 + 4 * (level - 1) + part : kLevel6 + 4 * (level - 6) + part;
    }

    // Volumes, open interest, turnover and counts: a pushed 32-bit value of these is
    // unsigned (zero-extended); every other pushed value is signed.
    static constexpr bool isUnsignedPushValue(int32_t id) {
        switch (id) {
            case kVolume:
            case kOpenInterest:
            case kTurnover:
            case kCurrentVolume:
            case kBuyNum:
            case kSellNum:
            case kLastCloseHold:
                return true;
            default: {
                const int32_t level = levelOf(id);
                const int32_t part = level ? levelPartOf(id) : -1;
                return part == kBuyVol || part == kSellVol;
            }
        }
    }
};

}  // namespace nuvela
