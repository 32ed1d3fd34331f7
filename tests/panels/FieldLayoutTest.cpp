// The field lists of the detail-quote panel: defaults, the two-table split, the change of
// a field from the context menu and the layout files.
#include "panels/record/FieldLayout.h"
#include "panels/record/FieldLayoutFile.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace nuvela {
namespace {

// Runs the list operations on small made-up lists, then the layout files in a temporary folder.
// The list tests split a flat list into a left and a right table and mostly compare net ids, to
// which this helper reduces a list. The file tests check the reported source together with what is
// on disk, since a load may itself write a file.
std::vector<int32_t> idsOf(const FieldLayout::List& headers) {
    std::vector<int32_t> ids;
    for (const TableHeader& header : headers) ids.push_back(header.netId());
    return ids;
}

// The id fills both numeric arguments and the title, as in "f9" for 9, so a header depends on its
// id alone.
TableHeader field(int32_t netId) { return TableHeader(netId, netId, "f" + std::to_string(netId), true); }

FieldLayout::List fields(std::initializer_list<int32_t> ids) {
    FieldLayout::List headers;
    for (const int32_t id : ids) headers.push_back(field(id));
    return headers;
}

TEST(FieldLayout, DefaultListsOfEachProductType) {
    const auto futures = FieldLayout::defaultHeaders(0);
    ASSERT_EQ(futures.size(), 18u);
    // The list runs row by row across both tables: 14 and 15 form row 0, 16 and 17 row 1. Moving
    // an id by one place moves it to the other table.
    EXPECT_EQ(idsOf(futures), (std::vector<int32_t>{14, 15, 16, 17, 9, 6, 5, 10, 7, 11, 8, 46, 47, 4, 40, 12, 48, 18}));
    EXPECT_FALSE(futures.back().show());
    const auto stocks = FieldLayout::defaultHeaders(1);
    ASSERT_EQ(stocks.size(), 32u);
    // Asks from level 5 down in rows 0-4, bids from level 1 in rows 5-9: prices left, volumes right.
    const auto tables = FieldLayout::split(stocks);
    // Left row r is list entry 2r and right row r is entry 2r + 1, so left[5] is entry 10.
    EXPECT_EQ(idsOf(tables.left).front(), 32);
    EXPECT_EQ(idsOf(tables.right).front(), 33);
    EXPECT_EQ(tables.left[4].netId(), 16);
    EXPECT_EQ(tables.left[5].netId(), 14);
    EXPECT_EQ(tables.left[9].netId(), 30);
    EXPECT_EQ(FieldLayout::rowCount(tables), 16);
    // Any other product type shows the futures fields.
    for (const int32_t type : {2, 7, -1}) EXPECT_EQ(idsOf(FieldLayout::defaultHeaders(type)), idsOf(futures)) << type;
    EXPECT_EQ(futures[5].title(), "昨收");  // a short title of the strings table
}

// With an odd count the left table gets the extra field: five fields give three on the left and
// two on the right.
TEST(FieldLayout, SplitAndMergeAreInverse) {
    const auto list = fields({1, 2, 3, 4, 5});
    const auto tables = FieldLayout::split(list);
    EXPECT_EQ(idsOf(tables.left), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(idsOf(tables.right), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(FieldLayout::merge(tables), list);
}

// Table 1, row 1 is list entry 2 * 1 + 1 = 3, the field 4; choosing 1, shown at entry 0, exchanges
// the two. Row -1 stands for a click below the rows. A bad table or row gives no value, which is
// not the same as an unchanged list.
TEST(FieldLayout, ChangingAField) {
    const auto tables = FieldLayout::split(fields({1, 2, 3, 4, 5}));
    struct Case {
        const char* name;
        int table, row, chosen;
        std::optional<std::vector<int32_t>> expected;
    };
    const Case cases[] = {
        {"a shown field swaps with the clicked one", 1, 1, 1, std::vector<int32_t>{4, 2, 3, 1, 5}},
        {"another field replaces the clicked one", 0, 2, 9, std::vector<int32_t>{1, 2, 3, 4, 9}},
        {"below the rows a new field is appended", 1, -1, 9, std::vector<int32_t>{1, 2, 3, 4, 5, 9}},
        {"below the rows a shown field changes nothing", 0, -1, 3, std::vector<int32_t>{1, 2, 3, 4, 5}},
        {"a row beyond the table", 1, 2, 9, std::nullopt},
        {"no table", -1, 0, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto changed = FieldLayout::changeField(tables, c.table, c.row, field(c.chosen));
        ASSERT_EQ(changed.has_value(), c.expected.has_value()) << c.name;
        if (changed) {
            EXPECT_EQ(idsOf(*changed), *c.expected) << c.name;
        }
    }
}

// GoogleTest builds a new fixture object for each test, so files written by one test cannot decide
// what a load reports in another.
class FieldLayoutFileTest : public ::testing::Test {
protected:
    std::string pathOf(int32_t type) const { return FieldLayoutFile::path(dir.path(), type); }
    static std::string contentOf(const std::string& path) { return readWholeFile(path).value_or("<missing>"); }
    test::TempDir dir;
};

TEST_F(FieldLayoutFileTest, AMissingFileGivesTheDefaultsWrittenOut) {
    for (const int32_t type : {0, 1}) {
        // This load finds no file and writes one, so the same call made again must report Saved.
        const auto loaded = FieldLayoutFile::load(dir.path(), type);
        EXPECT_EQ(loaded.source, FieldLayoutFile::Source::DefaultsWritten);
        EXPECT_EQ(idsOf(loaded.headers), idsOf(FieldLayout::defaultHeaders(type)));
        ASSERT_TRUE(fileExists(pathOf(type)));
        const auto again = FieldLayoutFile::load(dir.path(), type);
        EXPECT_EQ(again.source, FieldLayoutFile::Source::Saved);
        EXPECT_EQ(again.headers, loaded.headers);
    }
    EXPECT_NE(pathOf(0), pathOf(1));
    EXPECT_NE(contentOf(pathOf(0)).find("detailQuoteHeaderFileKey"), std::string::npos);
    EXPECT_NE(contentOf(pathOf(1)).find("detailQuoteHeaderStockFileKey"), std::string::npos);
}

TEST_F(FieldLayoutFileTest, AnotherProductTypeSharesTheFuturesFileAndNoEmptyListIsWritten) {
    // A product of type 2 opened first writes the futures defaults into the futures file.
    const auto loaded = FieldLayoutFile::load(dir.path(), 2);
    EXPECT_EQ(loaded.source, FieldLayoutFile::Source::DefaultsWritten);
    EXPECT_EQ(pathOf(2), pathOf(0));
    const auto futures = FieldLayoutFile::load(dir.path(), 0);
    EXPECT_EQ(futures.source, FieldLayoutFile::Source::Saved);
    EXPECT_EQ(idsOf(futures.headers), idsOf(FieldLayout::futuresDefaultHeaders()));
    // An empty list is refused and the saved one stays.
    const std::string before = contentOf(pathOf(0));
    EXPECT_FALSE(FieldLayoutFile::save(dir.path(), 2, {}));
    EXPECT_EQ(contentOf(pathOf(0)), before);
}

TEST_F(FieldLayoutFileTest, ADamagedOrForeignFileGivesTheDefaultsAndIsLeftAsItIs) {
    const std::string foreign = FieldLayoutFile::archiveKey(1);  // the stock key in the futures file
    // The cases fail at different depths: text that does not parse, valid JSON under the wrong
    // key, an id that is a string, and an object where a list belongs.
    const std::string cases[] = {
        "",
        "{\"detailQuoteHeaderFileKey\": [ {\"NetId\": 9",
        "\x89PNG\r\n\x1a\n garbage",
        "{\"" + foreign + "\": [{\"NetId\": 9, \"TableColumnIndex\": 9, \"Title\": \"x\", \"Show\": true}]}",
        "{\"detailQuoteHeaderFileKey\": [{\"NetId\": \"nine\"}]}",
        "{\"detailQuoteHeaderFileKey\": {\"NetId\": 9}}",
    };
    for (const std::string& content : cases) {
        ASSERT_TRUE(writeFileAtomically(pathOf(0), content));
        const auto loaded = FieldLayoutFile::load(dir.path(), 0);
        // DefaultsOnly means the defaults are returned without being written, unlike
        // DefaultsWritten for a missing file.
        EXPECT_EQ(loaded.source, FieldLayoutFile::Source::DefaultsOnly) << content;
        EXPECT_EQ(idsOf(loaded.headers), idsOf(FieldLayout::futuresDefaultHeaders())) << content;
        EXPECT_EQ(contentOf(pathOf(0)), content);
    }
}

TEST_F(FieldLayoutFileTest, AFifoOrAFolderInItsPlaceIsDamageNotAHang) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would stall the test instead of failing it.
    ASSERT_EQ(::mkfifo(pathOf(0).c_str(), 0600), 0);
    EXPECT_EQ(FieldLayoutFile::load(dir.path(), 0).source, FieldLayoutFile::Source::DefaultsOnly);
    ASSERT_EQ(::mkdir(pathOf(1).c_str(), 0700), 0);
    EXPECT_EQ(FieldLayoutFile::load(dir.path(), 1).source, FieldLayoutFile::Source::DefaultsOnly);
}

TEST_F(FieldLayoutFileTest, ASaveReplacesTheWholeFileAtomically) {
    ASSERT_TRUE(writeFileAtomically(pathOf(0), "not an archive"));
    const auto saved = fields({9, 10, 11});
    ASSERT_TRUE(FieldLayoutFile::save(dir.path(), 0, saved));
    const auto loaded = FieldLayoutFile::load(dir.path(), 0);
    EXPECT_EQ(loaded.source, FieldLayoutFile::Source::Saved);
    EXPECT_EQ(loaded.headers, saved);
    // Nothing else is left in the folder: no temporary file beside the saved one.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{FieldLayoutFile::fileName(0)});
    // A save that cannot be written leaves the old file whole.
    const std::string before = contentOf(pathOf(0));
    // Without write permission on the folder no new file can be created or renamed in it, though
    // the existing file itself stays writable.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    // The result is kept and checked later, so that the folder's mode is restored even when an
    // expectation fails.
    const bool written = FieldLayoutFile::save(dir.path(), 0, fields({1}));
    ::chmod(dir.path().c_str(), 0700);
    // Root ignores the permission bits and its save may succeed, so failure is demanded of other
    // users only.
    if (::geteuid() != 0) {
        EXPECT_FALSE(written);
    }
    if (!written) {
        EXPECT_EQ(contentOf(pathOf(0)), before);
    }
}

}  // namespace
}  // namespace nuvela
