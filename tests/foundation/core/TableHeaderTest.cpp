/*
 * Exercises the quote table's column model from its catalogue to its saved file. The catalogue and
 * the default columns are checked first, then look-up by net id, then the round trip through
 * tableheaders.dat in a temporary data directory. A model learns its directory from
 * loadHeadersFile, so the tests that save a file load first. Titles come from the resources, which
 * each test that compares them sets up before it creates any header.
 */
#include "foundation/TableHeader.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace nuvela {
namespace {

std::vector<int32_t> netIdsOf(const TableHeader::List& headers) {
    std::vector<int32_t> ids;
    for (const TableHeader& header : headers) ids.push_back(header.netId());
    return ids;
}

// The order counts as much as the members: the tests below compare whole lists, and index look-ups
// rest on it, with 7 at index 2 and 17 at index 19.
const std::vector<int32_t> kDefaultIds = {0, 5, 7, 8, 4, 9, 10, 12, 11, 13, 6, 46, 47, 36, 40, 48, 14, 15, 16, 17};

struct ColumnCase {
    std::size_t position;
    int32_t netId, column;
    const char* titleKey;
};

TEST(TableHeaderTest, CatalogueHasFiftyNineColumns) {
    test::FixtureBundle bundle;
    // A sound strings table without the column titles: every title is its key.
    bundle.write("InfoPlist.strings", "\"unrelated\" = \"x\";\n");
    const TableHeader::List catalogue = TableHeader::createNetId();
    // Stops the test on a wrong size, since the cases below index up to position 58.
    ASSERT_EQ(catalogue.size(), 59u);
    const ColumnCase cases[] = {
        {0, 0, 0, "productName"},         {1, 10000, 1, "idAlais"},       {2, 10001, 2, "idAlais2"},
        {3, 3, 3, "idUpdateTime"},        {4, 5, 5, "idOpenPrice"},       {5, 7, 6, "idHighPrice"},
        {6, 8, 7, "idLowPrice"},          {7, 4, 8, "idClosePrice"},      {8, 9, 9, "idLastPrice"},
        {9, 10, 10, "idAcceptVol"},       {10, 12, 11, "idAcceptMoney"},  {11, 11, 12, "idHoldVol"},
        {12, 13, 13, "idAccountPrice"},   {13, 6, 14, "idForeClosePrice"}, {14, 46, 15, "idBuyNum"},
        {15, 47, 16, "idSellNum"},        {16, 36, 17, "idCurrentAcceptVol"}, {17, 40, 18, "idCurrentHoldVol"},
        {18, 48, 19, "idLastCloseHold"},  {19, 14, 20, "idBuyPrice1"},    {20, 15, 21, "idBuyVol1"},
        {21, 16, 22, "idSellPrice1"},     {22, 17, 23, "idSellVol1"},     {38, 33, 39, "idSellVol5"},
        {39, 49, 40, "idBuyPrice6"},      {44, 54, 45, "idBuyVol7"},     {58, 68, 59, "idSellVol10"},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.titleKey);
        const TableHeader& header = catalogue.at(c.position);
        EXPECT_EQ(header.netId(), c.netId);
        EXPECT_EQ(header.tableColumnIndex(), c.column);
        EXPECT_EQ(header.title(), c.titleKey);
        EXPECT_TRUE(header.show());
    }
    // Sets drop duplicates, so a size of 59 for each proves that no net id and no column index is
    // used twice.
    std::set<int32_t> ids, columns;
    for (const TableHeader& header : catalogue) {
        ids.insert(header.netId());
        columns.insert(header.tableColumnIndex());
    }
    EXPECT_EQ(ids.size(), 59u);
    EXPECT_EQ(columns.size(), 59u);
    EXPECT_EQ(columns.count(4), 0u);  // column 4 is not used
    // With 59 distinct columns, 4 left out and 59 the highest, the numbers 0 to 59 are otherwise
    // filled, provided none is negative.
    EXPECT_EQ(*columns.rbegin(), 59);
}

TEST(TableHeaderTest, DefaultColumnsEqualTheirCatalogueRecords) {
    test::useRealResources();
    const TableHeader::List defaults = TableHeader::defaultShowHeader();
    const TableHeader::List catalogue = TableHeader::createNetId();
    EXPECT_EQ(netIdsOf(defaults), kDefaultIds);
    for (const TableHeader& header : defaults) {
        // The search compares whole headers and not net ids alone, so a default that has drifted
        // from its catalogue record is reported with its description.
        const auto same = std::find(catalogue.begin(), catalogue.end(), header);
        EXPECT_NE(same, catalogue.end()) << header.description();
    }
    EXPECT_EQ(defaults[2].title(), "最高");  // netId 7, "idHighPrice"
    EXPECT_EQ(defaults[16].title(), "买一价");
    EXPECT_EQ(defaults[2].description(), "netid = 7  tableColumnIndex = 6 title = 最高 , show = YES");
}

TEST(TableHeaderTest, IndexOfNetIdInTheShownColumns) {
    // No file is loaded here: a fresh model already answers from the default columns.
    const TableHeader model;
    EXPECT_EQ(model.indexOfNetId(7), 2u);
    EXPECT_EQ(model.indexOfNetId(0), 0u);
    EXPECT_EQ(model.indexOfNetId(17), 19u);
    // 18 is not among the default ids. The answer is a large sentinel and not -1, so a caller must
    // compare with kNotFound before using it as an index.
    EXPECT_EQ(model.indexOfNetId(18), TableHeader::kNotFound);
    EXPECT_EQ(TableHeader::kNotFound, 2147483647u);
}

TEST(TableHeaderTest, FirstStartWritesTheDefaults) {
    test::useRealResources();
    test::TempDir data;
    TableHeader model;
    // The directory is empty, so loading both falls back to the defaults and writes them out.
    model.loadHeadersFile(data.path());
    EXPECT_EQ(netIdsOf(model.arrayShowHeaders()), kDefaultIds);
    EXPECT_EQ(model.headersFilePath(), data.file("tableheaders.dat"));
    EXPECT_TRUE(std::filesystem::exists(data.file("tableheaders.dat")));
    EXPECT_NE(data.read("tableheaders.dat").find("\"HeaderFileKey\""), std::string::npos);
}

TEST(TableHeaderTest, SavedChoiceComesBackInOrderWithItsTitles) {
    test::useRealResources();
    test::TempDir data;
    // Differs from the defaults in order, titles and one hidden column, so defaults loaded by
    // mistake could not pass for it.
    const TableHeader::List choice = {TableHeader(9, 9, "Last", true), TableHeader(0, 0, "Name", true),
                                      TableHeader(33, 39, "卖五量", false), TableHeader(10000, 1, "Code", true)};
    {
        // This model is gone before the next one is made, so the choice can reach the second only
        // through the file.
        TableHeader model;
        model.loadHeadersFile(data.path());
        model.setArrayShowHeaders(choice);
        model.saveHeadersFile();
    }
    TableHeader next;
    next.loadHeadersFile(data.path());
    EXPECT_EQ(next.arrayShowHeaders(), choice);
    // The index follows the saved order: net id 0 stands second, although its column index is 0.
    EXPECT_EQ(next.indexOfNetId(0), 1u);
}

struct DamagedCase {
    const char* label;
    std::string content;
};

// googletest finds this by argument-dependent look-up and prints the label in place of the
// struct's raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

class TableHeaderDamagedTest : public testing::TestWithParam<DamagedCase> {};

// A damaged file must cost the user nothing but the custom columns: loading falls back to the
// defaults in memory, and the bytes on disk change only at an explicit save.
TEST_P(TableHeaderDamagedTest, DefaultsOneLogLineAndTheFileKeptUntilTheUserSaves) {
    test::useRealResources();
    test::TempDir data;
    const std::string& content = GetParam().content;
    data.write("tableheaders.dat", content);

    TableHeader model;
    {
        // The capture's scope ends right after the load, so the single line counted belongs to
        // that load.
        test::LogCapture log;
        model.loadHeadersFile(data.path());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(netIdsOf(model.arrayShowHeaders()), kDefaultIds);
    EXPECT_EQ(data.read("tableheaders.dat"), content);

    TableHeader again;  // a second start still finds the file as the user left it
    again.loadHeadersFile(data.path());
    EXPECT_EQ(data.read("tableheaders.dat"), content);

    // One column, unlike the twenty defaults, shows that the save replaced the damaged file and
    // that the next load reads it without falling back.
    model.setArrayShowHeaders({TableHeader(9, 9, "最新", true)});
    model.saveHeadersFile();
    TableHeader afterSave;
    afterSave.loadHeadersFile(data.path());
    EXPECT_EQ(netIdsOf(afterSave.arrayShowHeaders()), std::vector<int32_t>{9});
}

// A sound record, so that the cases built around it are refused for what encloses it.
const std::string kRecord = R"({"NetId": 9, "TableColumnIndex": 9, "Title": "最新", "Show": true})";

// The garbage text is given its length of 11 because it holds a zero byte, at which a plain C
// string would end. An empty list counts as damaged although it is well-formed. The labels become
// test names, so they are kept to letters.
INSTANTIATE_TEST_SUITE_P(
    Files, TableHeaderDamagedTest,
    testing::Values(DamagedCase{"Garbage", std::string("\x7f\x00\x13garbage\xff", 11)},
                    DamagedCase{"Truncated", R"({"HeaderFileKey": [)" + kRecord + R"(, {"NetId": 1)"},
                    DamagedCase{"WrongRootKey", R"({"OtherKey": [)" + kRecord + "]}"},
                    DamagedCase{"NotAList", R"({"HeaderFileKey": )" + kRecord + "}"},
                    DamagedCase{"EmptyList", R"({"HeaderFileKey": []})"},
                    DamagedCase{"RecordWithoutTitle", R"({"HeaderFileKey": [{"NetId": 9, "TableColumnIndex": 9, "Show": true}]})"},
                    DamagedCase{"NetIdNotAnInteger", R"({"HeaderFileKey": [{"NetId": "9", "TableColumnIndex": 9, "Title": "x", "Show": true}]})"},
                    DamagedCase{"Empty", ""}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.label); });

TEST(TableHeaderTest, NothingIsWrittenWithoutADataDirectory) {
    const TableHeader model;
    test::LogCapture log;
    // With no load before it the model has no directory; saving then logs one line and returns.
    model.saveHeadersFile();
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace nuvela
