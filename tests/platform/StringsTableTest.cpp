/*
 * Tests StringsTable in two stages: parse on text held in memory, then lookup on an
 * InfoPlist.strings file in a temporary resource folder. In both, the number of log lines is part
 * of the expected result. The lookup test changes the process-wide resource directory, so each
 * case must call reload after setting it, and the end of the test puts the directory back.
 */
#include "platform/StringsTable.h"

#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace nuvela {
namespace {

using Table = std::map<std::string, std::string>;

struct ParseCase {
    const char* name;
    std::string text;
    Table expected;
    std::size_t logLines;  // one per skipped entry
};

class StringsTableParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StringsTableParseTest, Parses) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    const auto parsed = StringsTable::parse(GetParam().text);
    clearLogSink();
    // Copying into a std::map makes the comparison independent of the order in which parse's
    // result iterates.
    EXPECT_EQ(Table(parsed.begin(), parsed.end()), GetParam().expected);
    EXPECT_EQ(lines.size(), GetParam().logLines);
}

// The malformed cases show how parsing recovers: a bad entry costs one log line and later entries
// survive. In UnterminatedValueSwallowingNextLine the value of "a" runs on to the quote before c,
// yet "c" and "e" are both still found. An unterminated comment is different, as it swallows the
// rest of the text without a log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringsTableParseTest,
    ::testing::Values(
        ParseCase{"Simple", R"("a" = "b";)", {{"a", "b"}}, 0},
        ParseCase{"SpacingIsFree", "\"a\"=\"b\";\n\t\"c\"   =\n  \"d\"  ;", {{"a", "b"}, {"c", "d"}}, 0},
        ParseCase{"Escapes", R"("q" = "say \"hi\"\n\\ \t\'x\'";)", {{"q", "say \"hi\"\n\\ \t'x'"}}, 0},
        ParseCase{"EscapedQuoteInKey", R"("a\"b" = "c";)", {{"a\"b", "c"}}, 0},
        ParseCase{"Comments",
                  "/* header\n * block */\n\"a\" /* x */ = // y\n\"b\"; // trailing\n// \"c\" = \"d\";\n",
                  {{"a", "b"}}, 0},
        ParseCase{"CommentMarkersInsideStrings", R"("url" = "http://x/*y*/";)", {{"url", "http://x/*y*/"}}, 0},
        ParseCase{"Utf8AndByteOrderMark", "\xEF\xBB\xBF\"标题\" = \"行情\";", {{"标题", "行情"}}, 0},
        ParseCase{"MultiLineValue", "\"a\" = \"one\ntwo\";", {{"a", "one\ntwo"}}, 0},
        ParseCase{"LastDuplicateWins", R"("a" = "1"; "a" = "2";)", {{"a", "2"}}, 0},
        ParseCase{"MissingSemicolon", "\"a\" = \"b\"\n\"c\" = \"d\";", {{"c", "d"}}, 1},
        ParseCase{"UnquotedKey", "a = \"b\";\n\"c\" = \"d\";", {{"c", "d"}}, 1},
        ParseCase{"MissingEquals", "\"a\" \"b\";\n\"c\" = \"d\";", {{"c", "d"}}, 1},
        ParseCase{"UnterminatedValue", "\"c\" = \"d\";\n\"a\" = \"b", {{"c", "d"}}, 1},
        ParseCase{"UnterminatedValueSwallowingNextLine", "\"a\" = \"b;\n\"c\" = \"d\";\n\"e\" = \"f\";",
                  {{"c", "d"}, {"e", "f"}}, 1},
        ParseCase{"UnterminatedComment", "\"a\" = \"b\"; /* never closed \"c\" = \"d\";", {{"a", "b"}}, 0},
        ParseCase{"TwoBadLines", "x\n\"a\" = \"b\";\n\"y\" = ;\n", {{"a", "b"}}, 2},
        ParseCase{"Empty", "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bundle's table: a damaged one (missing, empty, with malformed entries) is completed
// from the texts the program was built with, with one log line; a sound one is taken as
// it stands, even where it lacks a key.
TEST(StringsTableLookupTest, ADamagedTableIsCompletedFromTheBuiltInTexts) {
    struct Case {
        const char* name;
        std::optional<std::string> table;  // none: no file
        bool builtIn;
    };
    // Malformed has one good entry followed by a value cut off in the middle. Sound parses fully
    // but has no loginNormal, so that lookup must stay empty.
    const Case cases[] = {
        {"Missing", std::nullopt, true},
        {"Empty", "", true},
        {"Malformed", "\"lableAccount\" = \"用户\";\n\"cut\" = \"", true},
        {"Sound", "\"lableAccount\" = \"用户\";\n", false},
    };
    // mkdtemp replaces the X characters in place, so the path must be a writable string.
    std::string folder = "/tmp/nuvela-strings-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink((folder + "/InfoPlist.strings").c_str());
        if (c.table) {
            ASSERT_TRUE(writeFileAtomically(folder + "/InfoPlist.strings", *c.table));
        }
        Bundle::setResourceDirectory(folder);
        StringsTable::reload();
        std::vector<std::string> lines;
        // The sink is installed after reload, so the expected line has to come from the lookups,
        // and the two together may log it only once.
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        const std::optional<std::string> account = StringsTable::lookup("lableAccount");
        const std::optional<std::string> login = StringsTable::lookup("loginNormal");
        clearLogSink();
        // None of the files defines loginNormal, so it has a value exactly when the built-in texts
        // were merged in.
        EXPECT_EQ(login.has_value(), c.builtIn);
        if (c.table && !c.table->empty()) {
            // Merging must not replace what the file supplied: in the Malformed case the
            // well-formed entry keeps its own text.
            EXPECT_EQ(account, std::optional<std::string>("用户"));
        } else {
            EXPECT_TRUE(account && !account->empty());
        }
        EXPECT_EQ(lines.size(), c.builtIn ? 1u : 0u);
    }
    ::unlink((folder + "/InfoPlist.strings").c_str());
    ::rmdir(folder.c_str());
    // The folder is gone by now, so the directory is reset and the table reloaded to keep later
    // tests from seeing this one's state.
    Bundle::setResourceDirectory("");
    StringsTable::reload();
}

}  // namespace
}  // namespace nuvela
