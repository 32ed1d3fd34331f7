// The reorder moves of the own-list editor (nothing fixed) and the column chooser (the
// first entry fixed), on letters standing for the entries.
#include "quotelist/ListReorder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

// Runs a table of single moves through ListReorder and compares both the new order and the
// answered row. Each MoveCase reaches the test body through GetParam, its letters are copied into
// a vector, and apply passes them to the function its Op stands for. That function edits the
// vector in place and answers the row where the moved entry now stands, or nullopt when nothing
// moved.
enum class Op { Top, Bottom, Up, Down };

struct MoveCase {
    const char* name;
    Op op;
    std::string list;
    // Row before the move. The table also passes -1 for no selection and rows past the end, such
    // as 5 for five letters, and expects the list untouched.
    int row;
    // Lowest row that may take part in a move: with 1, row 0 stays put and no other entry may land
    // on it.
    int firstMovable;
    std::string expected;
    std::optional<int> selected;
};

std::optional<int> apply(Op op, std::vector<char>& list, int row, int firstMovable) {
    switch (op) {
    case Op::Top: return ListReorder::moveToTop(list, row, firstMovable);
    case Op::Bottom: return ListReorder::moveToBottom(list, row, firstMovable);
    case Op::Up: return ListReorder::moveUp(list, row, firstMovable);
    case Op::Down: return ListReorder::moveDown(list, row, firstMovable);
    }
    // The four cases all return, so no enumerator gets here; the line gives the path after the
    // switch a result.
    return std::nullopt;
}

class ListReorderTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ListReorderTest, MovesTheEntryAndAnswersTheRowToSelect) {
    const MoveCase& c = GetParam();
    // The moves change their list, and the parameter is const, hence the copy.
    std::vector<char> list(c.list.begin(), c.list.end());
    const std::optional<int> selected = apply(c.op, list, c.row, c.firstMovable);
    EXPECT_EQ(std::string(list.begin(), list.end()), c.expected);
    EXPECT_EQ(selected, c.selected);
}

// Example with row 0 fixed: Top on row 4 of ABCDEF takes E out and puts it at row 1, giving AEBCDF
// and answer 1. The lambda turns the name field into the test's suffix, so names must be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Moves, ListReorderTest,
    ::testing::Values(
        // Nothing fixed (the own list).
        MoveCase{"TopKeepsTheOthersInOrder", Op::Top, "ABCDE", 3, 0, "DABCE", 0},
        MoveCase{"BottomKeepsTheOthersInOrder", Op::Bottom, "ABCDE", 1, 0, "ACDEB", 4},
        MoveCase{"UpExchangesWithTheOneAbove", Op::Up, "ABCDE", 2, 0, "ACBDE", 1},
        MoveCase{"DownExchangesWithTheOneBelow", Op::Down, "ABCDE", 2, 0, "ABDCE", 3},
        MoveCase{"TopOfTheFirstRow", Op::Top, "ABCDE", 0, 0, "ABCDE", std::nullopt},
        MoveCase{"UpOfTheFirstRow", Op::Up, "ABCDE", 0, 0, "ABCDE", std::nullopt},
        MoveCase{"BottomOfTheLastRow", Op::Bottom, "ABCDE", 4, 0, "ABCDE", std::nullopt},
        MoveCase{"DownOfTheLastRow", Op::Down, "ABCDE", 4, 0, "ABCDE", std::nullopt},
        MoveCase{"TopWithoutSelection", Op::Top, "ABCDE", -1, 0, "ABCDE", std::nullopt},
        MoveCase{"BottomWithoutSelection", Op::Bottom, "ABCDE", -1, 0, "ABCDE", std::nullopt},
        MoveCase{"UpWithoutSelection", Op::Up, "ABCDE", -1, 0, "ABCDE", std::nullopt},
        MoveCase{"DownWithoutSelection", Op::Down, "ABCDE", -1, 0, "ABCDE", std::nullopt},
        MoveCase{"DownPastTheEnd", Op::Down, "ABCDE", 5, 0, "ABCDE", std::nullopt},
        MoveCase{"TopPastTheEnd", Op::Top, "ABCDE", 9, 0, "ABCDE", std::nullopt},
        MoveCase{"UpPastTheEnd", Op::Up, "ABCDE", 5, 0, "ABCDE", std::nullopt},
        MoveCase{"EmptyList", Op::Bottom, "", 0, 0, "", std::nullopt},
        MoveCase{"SingleEntry", Op::Down, "A", 0, 0, "A", std::nullopt},
        // First entry fixed (the column chooser).
        MoveCase{"FixedTopStopsBelowTheFirst", Op::Top, "ABCDEF", 4, 1, "AEBCDF", 1},
        MoveCase{"FixedBottom", Op::Bottom, "ABCD", 1, 1, "ACDB", 3},
        MoveCase{"FixedTopOfRowOne", Op::Top, "ABCD", 1, 1, "ABCD", std::nullopt},
        MoveCase{"FixedUpOfRowOne", Op::Up, "ABCD", 1, 1, "ABCD", std::nullopt},
        MoveCase{"FixedFirstDoesNotGoDown", Op::Down, "ABCD", 0, 1, "ABCD", std::nullopt},
        MoveCase{"FixedFirstDoesNotGoToBottom", Op::Bottom, "ABCD", 0, 1, "ABCD", std::nullopt},
        MoveCase{"FixedFirstDoesNotGoUp", Op::Up, "ABCD", 0, 1, "ABCD", std::nullopt},
        MoveCase{"FixedDownOfTheLastRow", Op::Down, "ABCD", 3, 1, "ABCD", std::nullopt},
        MoveCase{"FixedUpOfRowTwo", Op::Up, "ABCD", 2, 1, "ACBD", 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela
