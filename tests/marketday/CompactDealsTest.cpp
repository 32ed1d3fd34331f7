// The day's deals held compactly: every deal reads back as given, whatever its fields,
// one field reads without making the record, the deals stand in for a vector of records,
// a run taken at once says whether it rises, a list cut back reads as its first deals, and
// room reserved ahead takes the pushes that fill it without a page fault.
#include "marketday/CompactDeals.h"
#include "support/PageFaults.h"

#include <gtest/gtest.h>

#include <span>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace nuvela {
namespace {

constexpr int64_t kNineThirty = 3'974'400'000 - 3'974'400'000 % 86400 + 9 * 3600 + 30 * 60;  // a day at 09:30:00

// The day's deals read back exactly as they were given, across block boundaries, whether
// a deal packs into 32-bit fields or carries a field beyond them (hostile or broken
// records), in order by index and by iteration.
TEST(CompactDeals, EveryDealReadsBackAsGivenWhateverItsFields) {
    std::vector<_tAcceptDailyHQ> given;
    for (int n = 0; n < 3 * static_cast<int>(CompactDeals::kBlock) + 17; ++n) {
        _tAcceptDailyHQ deal = {kNineThirty + n / 3, 10LL * n + (1LL << 40), 900 + n % 7, 5000 + n % 11, n % 5 - 2,
                                n % 3, (n + 1) % 3, n % 4, n % 6};
        switch (n % 500) {
            case 7: deal.newPrice = int64_t{1} << 33; break;                  // a price beyond 32 bits
            case 8: deal.time = kNineThirty - (int64_t{1} << 31) - 5; break;  // long before the first deal
            case 9: deal.time = std::numeric_limits<int64_t>::min(); break;
            case 10: deal.HoldVol = -(int64_t{1} << 35); break;
            case 11: deal.sellVol = std::numeric_limits<int64_t>::max(); break;
            case 12: deal.time = kNineThirty + (int64_t{1} << 31); break;     // the offset that marks a wide deal, and beyond
            case 13: deal.time = kNineThirty + std::numeric_limits<int32_t>::min(); break;
            // every narrowed field once beyond 32 bits, by a high half that is not the low half's sign
            case 14: deal.avPriceDif = int64_t{1} << 32; break;
            case 15: deal.buyPriceDif = 0xFFFF'FFFFll; break;
            case 16: deal.sellPriceDif = -(int64_t{1} << 32) + 5; break;
            case 17: deal.buyVol = int64_t{1} << 31; break;
            case 18: deal.newPrice = std::numeric_limits<int32_t>::max(); break;  // the largest that packs
            case 19: deal.HoldVol = std::numeric_limits<int32_t>::min(); break;   // the smallest that packs
            case 20: deal.time = kNineThirty + std::numeric_limits<int32_t>::max(); break;
            case 21: deal.time = std::numeric_limits<int64_t>::max(); break;
        }
        given.push_back(deal);
    }
    CompactDeals deals;
    for (const _tAcceptDailyHQ& deal : given) deals.push_back(deal);
    ASSERT_EQ(deals.size(), given.size());
    for (std::size_t n = 0; n < given.size(); ++n) ASSERT_EQ(deals[n], given[n]) << n;
    EXPECT_EQ(deals.front(), given.front());
    EXPECT_EQ(deals.back(), given.back());
    EXPECT_TRUE(std::equal(deals.begin(), deals.end(), given.begin(), given.end()));
    EXPECT_EQ(deals.end() - deals.begin(), static_cast<std::ptrdiff_t>(given.size()));
    CompactDeals appended;  // a day's answer taken at once packs each deal the same
    appended.append(given);
    for (std::size_t n = 0; n < given.size(); ++n) ASSERT_EQ(appended[n], given[n]) << n;

    deals.clear();
    EXPECT_TRUE(deals.empty());
    deals.push_back(given[9]);  // a first deal far from any day sets the base itself
    deals.push_back(given[0]);
    EXPECT_EQ(deals[0], given[9]);
    EXPECT_EQ(deals[1], given[0]);
}

// A day's answer taken at once with a single deal beyond 32 bits in one field (its run
// otherwise packs whole): that deal, in whichever field, reads back as given.
TEST(CompactDeals, AnAnswerWithOneFieldBeyondThirtyTwoBitsKeepsThatDealWhole) {
    struct Case {
        const char* field;
        void (*spoil)(_tAcceptDailyHQ&);
    };
    const Case cases[] = {
        {"time after", [](_tAcceptDailyHQ& d) { d.time += int64_t{1} << 31; }},
        {"time before", [](_tAcceptDailyHQ& d) { d.time = kNineThirty + std::numeric_limits<int32_t>::min(); }},
        {"time overflowing", [](_tAcceptDailyHQ& d) { d.time = std::numeric_limits<int64_t>::min(); }},
        {"HoldVol", [](_tAcceptDailyHQ& d) { d.HoldVol = int64_t{1} << 32; }},
        {"newPrice", [](_tAcceptDailyHQ& d) { d.newPrice = 0xFFFF'FFFFll; }},
        {"avPriceDif", [](_tAcceptDailyHQ& d) { d.avPriceDif = -(int64_t{1} << 31) - 1; }},
        {"buyPriceDif", [](_tAcceptDailyHQ& d) { d.buyPriceDif = int64_t{1} << 40; }},
        {"sellPriceDif", [](_tAcceptDailyHQ& d) { d.sellPriceDif = -(int64_t{1} << 32) + 5; }},
        {"buyVol", [](_tAcceptDailyHQ& d) { d.buyVol = int64_t{1} << 31; }},
        {"sellVol", [](_tAcceptDailyHQ& d) { d.sellVol = std::numeric_limits<int64_t>::max(); }},
    };
    for (const Case& c : cases) {
        std::vector<_tAcceptDailyHQ> given;
        for (int n = 0; n < 100; ++n) given.push_back({kNineThirty + n, 7LL * n, 900, 5000 - n, -1, 1, 2, 3, 4});
        c.spoil(given[57]);
        CompactDeals deals;
        deals.append(given);
        for (std::size_t n = 0; n < given.size(); ++n) ASSERT_EQ(deals[n], given[n]) << c.field << " at " << n;
    }
}

// Deals of every kind, packed and kept whole, over a few blocks.
std::vector<_tAcceptDailyHQ> mixedDeals() {
    std::vector<_tAcceptDailyHQ> deals;
    for (int n = 0; n < 2 * static_cast<int>(CompactDeals::kBlock) + 5; ++n) {
        _tAcceptDailyHQ deal = {kNineThirty + n, 3LL * n, 900, 5000 + n % 11, 0, 1, 1, 2, 3};
        if (n % 97 == 5) deal.newPrice = (int64_t{1} << 33) + n;  // kept whole
        if (n % 97 == 6) deal.time = std::numeric_limits<int64_t>::min() + n;
        deals.push_back(deal);
    }
    return deals;
}

TEST(CompactDeals, OneFieldReadsAsTheWholeRecordHasIt) {
    const std::vector<_tAcceptDailyHQ> given = mixedDeals();
    CompactDeals deals;
    for (const _tAcceptDailyHQ& deal : given) deals.push_back(deal);
    for (std::size_t n = 0; n < given.size(); ++n) {
        ASSERT_EQ(deals.volumeAt(n), given[n].acceptVol) << n;
        ASSERT_EQ(deals.priceAt(n), given[n].newPrice) << n;
    }
}

TEST(CompactDeals, StandsInForAVectorOfRecords) {
    const std::vector<_tAcceptDailyHQ> given = mixedDeals();
    CompactDeals deals;
    for (const _tAcceptDailyHQ& deal : given) deals.push_back(deal);
    const std::vector<_tAcceptDailyHQ> copy = deals;
    EXPECT_EQ(copy, given);
    EXPECT_TRUE(deals == given);
    std::vector<_tAcceptDailyHQ> other = given;
    other[2 * CompactDeals::kBlock].HoldVol += 1;
    EXPECT_FALSE(deals == other);
    other.pop_back();
    EXPECT_FALSE(deals == std::vector<_tAcceptDailyHQ>(given.begin(), given.end() - 1));
}

// A run of deals taken at once reads back as the same deals pushed one by one: into an
// empty list (the first deal gives the time base), behind deals held, and after a clear
// that kept the blocks of a larger day (their old contents must not show through).
TEST(CompactDeals, AppendedRunsEqualDealsPushedOneByOne) {
    const std::vector<_tAcceptDailyHQ> given = mixedDeals();
    const std::span<const _tAcceptDailyHQ> all(given);
    CompactDeals whole;
    whole.append(all);
    EXPECT_TRUE(whole == given);

    CompactDeals pieces;
    pieces.push_back(given.front());
    pieces.append(all.subspan(1, 100));
    pieces.append({});
    pieces.append(all.subspan(101));
    EXPECT_TRUE(pieces == given);

    whole.clear();
    const std::vector<_tAcceptDailyHQ> shorter(given.begin() + 7, given.begin() + 40);
    whole.append(shorter);
    EXPECT_TRUE(whole == shorter);
    EXPECT_EQ(whole.size(), shorter.size());
}

// A run taken at once says whether it rises on from the newest deal held (each deal adds
// day volume, none goes back in time), and reads back as given either way, also when its
// times reach beyond 32 bits from the first deal's (a hostile answer).
TEST(CompactDeals, AnAppendedRunSaysWhetherItRisesAndReadsBackAsGivenEitherWay) {
    const auto rising = [](int64_t firstTime, int64_t lastTime) {
        std::vector<_tAcceptDailyHQ> run;
        for (int n = 0; n < 3 * static_cast<int>(CompactDeals::kBlock); ++n)
            run.push_back({kNineThirty + n / 2, 10LL + n, 900, 5000 + n % 7, 0, 1, 1, 2, 3});
        run.front().time = firstTime;
        run.back().time = lastTime;
        return run;
    };
    struct Case {
        const char* name;
        std::vector<_tAcceptDailyHQ> held;
        std::vector<_tAcceptDailyHQ> run;
        bool rises;
    };
    std::vector<_tAcceptDailyHQ> volumeRepeated = rising(kNineThirty, kNineThirty + 4000);
    volumeRepeated[CompactDeals::kBlock + 9].acceptVol = volumeRepeated[CompactDeals::kBlock + 8].acceptVol;
    std::vector<_tAcceptDailyHQ> timeBack = rising(kNineThirty, kNineThirty + 4000);
    timeBack[2 * CompactDeals::kBlock + 1].time = kNineThirty - 1;
    const Case cases[] = {
        {"a clean answer", {}, rising(kNineThirty, kNineThirty + 4000), true},
        {"the last deal years later", {}, rising(kNineThirty, kNineThirty + (int64_t{1} << 33)), true},
        {"the last deal at the end of time", {}, rising(kNineThirty, std::numeric_limits<int64_t>::max()), true},
        {"the first deal at the start of time", {}, rising(std::numeric_limits<int64_t>::min(), kNineThirty + 4000),
         true},
        {"a volume repeated", {}, volumeRepeated, false},
        {"a time going back", {}, timeBack, false},
        {"no more volume than the deal held", {{kNineThirty, 10, 900, 5000, 0, 1, 1, 2, 3}},
         rising(kNineThirty, kNineThirty + 4000), false},
        {"before the deal held", {{kNineThirty + 1, 9, 900, 5000, 0, 1, 1, 2, 3}},
         rising(kNineThirty, kNineThirty + 4000), false},
        {"after the deal held", {{kNineThirty - 1, 9, 900, 5000, 0, 1, 1, 2, 3}},
         rising(kNineThirty, kNineThirty + 4000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompactDeals deals;
        for (const _tAcceptDailyHQ& deal : c.held) deals.push_back(deal);
        EXPECT_EQ(deals.append(c.run), c.rises);
        std::vector<_tAcceptDailyHQ> all = c.held;
        all.insert(all.end(), c.run.begin(), c.run.end());
        EXPECT_TRUE(deals == all);
    }
}

// Cut back to its first deals, the list reads them as given, whole ones included, and the
// deals that follow take the places of those cut off (nothing of those shows through).
TEST(CompactDeals, TruncatedDealsReadAsTheFirstOnesGivenAndTheNextTakeTheirPlaces) {
    const std::vector<_tAcceptDailyHQ> given = mixedDeals();
    for (const std::size_t kept : {std::size_t{0}, std::size_t{6}, CompactDeals::kBlock + 3, given.size()}) {
        SCOPED_TRACE(kept);
        CompactDeals deals;
        deals.append(given);
        deals.truncate(kept);
        std::vector<_tAcceptDailyHQ> after(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(kept));
        EXPECT_TRUE(deals == after);
        for (std::size_t n = 0; n < 200; ++n) {
            _tAcceptDailyHQ deal = given[(n * 37) % given.size()];
            deal.acceptVol = 1'000'000 + static_cast<int64_t>(n);
            if (n % 50 == 0) deal.HoldVol = int64_t{1} << 40;  // kept whole
            after.push_back(deal);
            deals.push_back(deal);
        }
        EXPECT_TRUE(deals == after);
    }
}

// A busy day's deals (each packs; one kept whole lands in a list of its own).
TEST(CompactDeals, PushesIntoReservedRoomFaultInNoPage) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory faults in pages of its own";
#endif
    std::vector<_tAcceptDailyHQ> given;
    for (int n = 0; n < 3 * static_cast<int>(CompactDeals::kBlock); ++n)
        given.push_back({kNineThirty + n / 4, 3LL * n, 900 + n % 5, 5000 + n % 11, 0, 1, 1, 2, 3});
    // The fewest faults of a few runs are the store's own (a busy machine's kernel may move
    // a page in one of them): none.
    const int64_t fewestFaults = fewestFaultsOf(5, [&] {
        CompactDeals deals;
        deals.reserve(given.size());
        return minorFaultsIn([&] {
            for (const _tAcceptDailyHQ& deal : given) deals.push_back(deal);
        });
    });
    EXPECT_EQ(fewestFaults, 0);
}

}  // namespace
}  // namespace nuvela
