/*
 * Compares two quotes field by field through one table that maps each push id to its place in the
 * quote. The table is built on first use, sorted by id and then shared by the id list, the lookup
 * of a single field and the comparison, so a field added to it reaches all three. Changes
 * therefore come out in increasing id order.
 */
#include "sim/QuoteDiff.h"

#include "quote/messages/QuoteFieldId.h"

#include <algorithm>
#include <array>

namespace nuvela {

namespace {

// Where a pushed field lives: in the quote itself, or in one of its depth levels.
struct PushedField {
    int32_t id = 0;
    // Null marks a depth field, which is then found through level and part; when it is set, those
    // two are ignored.
    int64_t _tCurrentHQ::*scalar = nullptr;
    int32_t level = 0;
    int64_t _tCurrentHqBSPV::*part = nullptr;

    int64_t of(const _tCurrentHQ& quote) const { return scalar ? quote.*scalar : quote.bspv[level].*part; }
};

// Every field a push can carry, by increasing id. A table rather than a switch: a fast
// clock diffs a quote for every deal.
const std::vector<PushedField>& pushedFields() {
    // Built once, on the first call, and deliberately kept on the heap without being freed, so
    // references to it stay valid even while other static objects are destroyed at exit.
    static const auto* fields = [] {
        auto* list = new std::vector<PushedField>{
            {QuoteFieldId::kClose, &_tCurrentHQ::Close_Price},
            {QuoteFieldId::kOpen, &_tCurrentHQ::Open_Price},
            {QuoteFieldId::kForeClose, &_tCurrentHQ::Fore_Close_Price},
            {QuoteFieldId::kHigh, &_tCurrentHQ::High_Price},
            {QuoteFieldId::kLow, &_tCurrentHQ::Low_Price},
            {QuoteFieldId::kLast, &_tCurrentHQ::Last_Price},
            {QuoteFieldId::kVolume, &_tCurrentHQ::Accept_Vol},
            {QuoteFieldId::kOpenInterest, &_tCurrentHQ::Hold_Vol},
            {QuoteFieldId::kTurnover, &_tCurrentHQ::Accept_Money},
            {QuoteFieldId::kSettlement, &_tCurrentHQ::Account_Price},
            {QuoteFieldId::kCurrentVolume, &_tCurrentHQ::Current_Accept_Vol},
            {QuoteFieldId::kCurrentOpenInterest, &_tCurrentHQ::Current_Hold_Vol},
            {QuoteFieldId::kBuyNum, &_tCurrentHQ::Buy_Num},
            {QuoteFieldId::kSellNum, &_tCurrentHQ::Sell_Num},
            {QuoteFieldId::kLastCloseHold, &_tCurrentHQ::LastCloseHold},
        };
        // In the order of QuoteFieldId::LevelPart.
        const std::array<int64_t _tCurrentHqBSPV::*, 4> parts = {&_tCurrentHqBSPV::buyPrice, &_tCurrentHqBSPV::buyVol,
                                                                 &_tCurrentHqBSPV::sellPrice, &_tCurrentHqBSPV::sellVol};
        // Levels start at 1 to match the quote's bspv array, where this table leaves index 0 out.
        for (int32_t level = 1; level <= QuoteFieldId::kLevelCount; ++level) {
            for (int32_t part = 0; part < 4; ++part)
                list->push_back({QuoteFieldId::levelId(level, part), nullptr, level, parts[static_cast<std::size_t>(part)]});
        }
        // The depth ids were appended after the scalar ones, whatever their values. The binary
        // search in field() needs the whole list in id order, and pushedIds() passes that order
        // on.
        std::sort(list->begin(), list->end(), [](const PushedField& a, const PushedField& b) { return a.id < b.id; });
        return list;
    }();
    return *fields;
}

}  // namespace

const std::vector<int32_t>& QuoteDiff::pushedIds() {
    // Going through pushedFields() makes sure the sorted table exists before its ids are copied,
    // whichever function is called first.
    static const auto* ids = [] {
        auto* list = new std::vector<int32_t>;
        for (const PushedField& field : pushedFields()) list->push_back(field.id);
        return list;
    }();
    return *ids;
}

std::optional<int64_t> QuoteDiff::field(const _tCurrentHQ& quote, int32_t hqType) {
    const auto& fields = pushedFields();
    const auto found = std::lower_bound(fields.begin(), fields.end(), hqType,
                                        [](const PushedField& field, int32_t id) { return field.id < id; });
    // The search stops at the first id not below hqType, which may be the end or a larger id, so
    // both are ruled out before the entry is read.
    if (found == fields.end() || found->id != hqType) return std::nullopt;
    return found->of(quote);
}

std::size_t QuoteDiff::appendChanges(const _tCurrentHQ& before, const _tCurrentHQ& after,
                                     std::vector<TSingleHQV3>& into) {
    // Entries already in the list stay untouched; remembering the old size lets the function
    // return just the number it added, 0 when the quotes agree.
    const std::size_t count = into.size();
    const auto code = static_cast<int32_t>(after.CodeIndex);
    for (const PushedField& field : pushedFields()) {
        const int64_t value = field.of(after);
        // The comparison uses all 64 bits and only the value sent is cut: a turnover of
        // 4294967301, which is 2^32 + 5, travels as 5. Going through uint32_t keeps the low bits,
        // so 3000000000 travels as a negative int32_t with the same bit pattern.
        if (value != field.of(before)) into.emplace_back(code, field.id, static_cast<int32_t>(static_cast<uint32_t>(value)));
    }
    return into.size() - count;
}

std::vector<TSingleHQV3> QuoteDiff::changes(const _tCurrentHQ& before, const _tCurrentHQ& after) {
    std::vector<TSingleHQV3> list;
    appendChanges(before, after, list);
    return list;
}

}  // namespace nuvela
