/*
 * Checks the integer series container through tables of cases: reads, changes and partial
 * rewrites. An index outside the series does not fail loudly: a read gives 0 and raises a counter
 * shared by all series, and an insert or replace does nothing. Rewriting hands out a raw pointer
 * into the series, so those cases also check where the kept head ends and that writes through the
 * pointer can be read back.
 */
#include "indicators/compute/NSIntArray.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "IndicatorTestSeries.h"
#include <vector>

namespace nuvela {
namespace {

using indicator_test::seriesOf;

struct ReadCase {
    const char* name;
    std::vector<int32_t> values;
    int32_t index;
    int32_t expected;
    bool outside;
};

class NSIntArrayRead : public testing::TestWithParam<ReadCase> {};

TEST_P(NSIntArrayRead, ReadsInsideOrGivesZeroAndCountsOutside)
{
    const ReadCase& c = GetParam();
    const NSIntArray series = seriesOf(c.values);
    // The counter belongs to the class, so counts from earlier cases would remain without this
    // reset.
    NSIntArray::resetOutOfRangeReads();
    EXPECT_EQ(series.getIntAtIndex(c.index), c.expected);
    // A zero result alone cannot tell a stored 0 from a failed read; the counter does, rising by
    // one for a single outside read.
    EXPECT_EQ(NSIntArray::outOfRangeReads(), c.outside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NSIntArrayRead,
    testing::Values(ReadCase{"empty_index_0", {}, 0, 0, true},
                    ReadCase{"minus_one", {1, 2, 3, 4, 5}, -1, 0, true},
                    ReadCase{"at_count", {1, 2, 3, 4, 5}, 5, 0, true},
                    ReadCase{"last", {1, 2, 3, 4, 5}, 4, 5, false},
                    ReadCase{"first", {1, 2, 3, 4, 5}, 0, 1, false},
                    ReadCase{"most_negative_index", {1, 2}, INT32_MIN, 0, true},
                    ReadCase{"most_negative_value", {INT32_MIN}, 0, INT32_MIN, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    std::vector<int32_t> initial;
    // The change is a callable, so one case can make several calls in a row and the table compares
    // just the final contents.
    std::function<void(NSIntArray&)> change;
    std::vector<int32_t> expected;
};

class NSIntArrayChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(NSIntArrayChange, GivesTheExpectedElements)
{
    const ChangeCase& c = GetParam();
    NSIntArray series = seriesOf(c.initial);
    c.change(series);
    EXPECT_EQ(series.getArray(), c.expected);
    EXPECT_EQ(series.dataCount(), static_cast<int32_t>(c.expected.size()));
}

const int32_t kOneTwoThree[] = {1, 2, 3};

// An insert accepts indexes from 0 to the count, and the count itself appends; an empty series
// takes the value whatever the index. Adding a series to itself must copy just the elements
// present at the start, {1, 2} becoming {1, 2, 1, 2}, even though growing may move the storage
// being read.
INSTANTIATE_TEST_SUITE_P(
    Cases, NSIntArrayChange,
    testing::Values(
        ChangeCase{"insert_into_empty_appends_whatever_the_index", {},
                   [](NSIntArray& s) { s.insertItemAtIndex(42, 7); }, {42}},
        ChangeCase{"insert_in_the_middle", {1, 3},
                   [](NSIntArray& s) { s.insertItemAtIndex(2, 1); }, {1, 2, 3}},
        ChangeCase{"insert_at_count_appends", {1, 2},
                   [](NSIntArray& s) { s.insertItemAtIndex(3, 2); }, {1, 2, 3}},
        ChangeCase{"insert_outside_changes_nothing", {1, 2},
                   [](NSIntArray& s) {
                       // With two elements, index 3 is the first one past the append position, and
                       // -1 lies just below the valid range.
                       s.insertItemAtIndex(9, 3);
                       s.insertItemAtIndex(9, -1);
                   },
                   {1, 2}},
        ChangeCase{"insert_block_in_front", {9},
                   [](NSIntArray& s) { s.insertKLines(kOneTwoThree, 3); }, {1, 2, 3, 9}},
        ChangeCase{"block_counts_of_zero_or_below", {9},
                   [](NSIntArray& s) {
                       // The pointer is valid in these calls, so the count alone has to stop them,
                       // including a negative one that would become huge if converted to an
                       // unsigned size.
                       s.addKLines(kOneTwoThree, 0);
                       s.addKLines(kOneTwoThree, -4);
                       s.insertKLines(kOneTwoThree, 0);
                       s.insertKLines(kOneTwoThree, -4);
                   },
                   {9}},
        ChangeCase{"add_array", {1},
                   [](NSIntArray& s) {
                       const NSIntArray other = seriesOf({4, 5});
                       s.addArray(other);
                       EXPECT_EQ(other.getArray(), (std::vector<int32_t>{4, 5}));
                   },
                   {1, 4, 5}},
        ChangeCase{"add_array_to_itself", {1, 2}, [](NSIntArray& s) { s.addArray(s); },
                   {1, 2, 1, 2}},
        ChangeCase{"clean_then_add", {1, 2, 3},
                   [](NSIntArray& s) {
                       s.clean();
                       s.addKLine(8);
                   },
                   {8}},
        ChangeCase{"replace_inside_and_outside", {1, 2, 3},
                   [](NSIntArray& s) {
                       s.replaceItem(7, 1);
                       // Index 3 equals the count, which would append in an insert but is outside
                       // for a replace.
                       s.replaceItem(7, 3);
                       s.replaceItem(7, -1);
                   },
                   {1, 7, 3}},
        ChangeCase{"truncate_keeps_a_prefix", {1, 2, 3},
                   [](NSIntArray& s) {
                       // Truncating to more than the three elements present must not pad the
                       // series with zeros.
                       s.truncate(5);
                       s.truncate(2);
                   },
                   {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela

namespace nuvela {
namespace {

struct RewriteCase {
    const char* name;
    std::vector<int32_t> values;
    int32_t from;
    int32_t count;
    // Its length is also the expected start of the part to rewrite.
    std::vector<int32_t> kept;  // the elements before the returned position
};

class NSIntArrayRewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(NSIntArrayRewrite, KeepsTheHeadAndSizesForTheRest)
{
    const RewriteCase& c = GetParam();
    NSIntArray series;
    series.addKLines(c.values.data(), static_cast<int32_t>(c.values.size()));
    // The pointer is taken after the series has its new length and leads into its own storage, so
    // a later call that grows the series may leave it dangling.
    int32_t* at = series.rewriteFrom(c.from, c.count);
    ASSERT_EQ(series.dataCount(), std::max(c.count, 0));
    // The start is `from` limited to the range from 0 to the smaller of the old and new lengths.
    // Old length 5, from 4 and count 2 give 2; old length 2, from 7 and count 5 also give 2, so
    // the gap up to 7 is the caller's to fill as well.
    const int32_t start = static_cast<int32_t>(at - series.getArray().data());
    EXPECT_EQ(std::vector<int32_t>(series.getArray().begin(), series.getArray().begin() + start), c.kept);
    // Every element from the returned position on is the caller's to write.
    for (int32_t i = start; i < series.dataCount(); ++i)
        at[i - start] = -i;
    // Reading back through the series shows that the pointer led into its storage and not into a
    // copy.
    for (int32_t i = start; i < series.dataCount(); ++i)
        EXPECT_EQ(series.getIntAtIndex(i), -i);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NSIntArrayRewrite,
    testing::Values(RewriteCase{"same_length", {1, 2, 3, 4}, 2, 4, {1, 2}},
                    RewriteCase{"grows", {1, 2, 3}, 1, 6, {1}},
                    RewriteCase{"shrinks_below_from", {1, 2, 3, 4, 5}, 4, 2, {1, 2}},
                    RewriteCase{"from_past_the_end", {1, 2}, 7, 5, {1, 2}},
                    RewriteCase{"negative_from", {1, 2}, -3, 2, {}},
                    RewriteCase{"empty_to_empty", {}, 0, 0, {}},
                    RewriteCase{"negative_count", {1, 2}, 1, -1, {}}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace nuvela
