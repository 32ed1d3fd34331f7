// TableFontAndColor: the defaults, the up/down/equal rule, a save-and-load round trip,
// and the fall-back to the defaults for a missing key or a damaged file, which is left as
// it was.
#include "foundation/catalogue/APData.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "shell/kit/APFont.h"
#include "shell/kit/TableFontAndColor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace nuvela {
namespace {

// The comparable state of a settings object: six colours, and the font reduced to family, pixel
// size and weight. Comparing these three avoids depending on other QFont attributes.
struct Snapshot {
    QColor background, up, down, equal, general, volume;
    QString fontFamily;
    int fontPixels;
    bool bold;

    static Snapshot of(const TableFontAndColor& t) {
        return {t.backgroundColor(), t.upColor(),     t.downColor(),          t.equalColor(),
                t.generalColor(),    t.volumeColor(), t.tableFont().family(), t.tableFont().pixelSize(),
                t.tableFont().bold()};
    }
    // Compares member by member, so a field added to the struct joins the comparison by itself,
    // but of() has to fill it as well.
    bool operator==(const Snapshot&) const = default;
};

class TableFontAndColorTest : public ::testing::Test {
protected:
    // Points the process-wide APData at a fresh temporary directory, so that a test starts without
    // a settings file and does not touch a real one. The old directory is remembered first,
    // because other tests in the process share the same object.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousDir = APData::getInstance().nuvelaDir();
        APData::getInstance().setNuvelaDir(dir.path().toStdString());
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // a later log line would otherwise reach a dead object.
        clearLogSink();
        APData::getInstance().setNuvelaDir(previousDir);
    }

    // Colours and font unlike every default.
    static TableFontAndColor custom() {
        // Differing from the defaults in each field lets the tests tell a restored value from one
        // that fell back. Up, down and equal also differ from one another, which the price colour
        // test needs.
        TableFontAndColor t;
        t.setBackgroundColor(QColor(0x10, 0x20, 0x30));
        t.setUpColor(QColor(0xFF, 0x80, 0x00));
        t.setDownColor(QColor(0x00, 0x80, 0xFF));
        t.setEqualColor(QColor(0xAA, 0xAA, 0xAA));
        t.setGeneralColor(QColor(0xCC, 0xCC, 0x00));
        t.setVolumeColor(QColor(0xFF, 0x00, 0xFF));
        QFont font = APFont::defaultFont(19);
        font.setBold(true);
        t.setTableFont(font);
        return t;
    }

    QTemporaryDir dir;
    std::string previousDir;
    std::vector<std::string> logLines;
};

TEST_F(TableFontAndColorTest, WithoutFileEveryTableUsesTheDefaults) {
    TableFontAndColor t;
    t.load();
    EXPECT_EQ(t.backgroundColor(), QColor(0, 0, 0));
    EXPECT_EQ(t.upColor(), QColor(255, 0, 0));
    EXPECT_EQ(t.downColor(), QColor(0, 255, 0));
    EXPECT_EQ(t.equalColor(), QColor(255, 255, 255));
    EXPECT_EQ(t.generalColor(), QColor(255, 255, 255));
    EXPECT_EQ(t.volumeColor(), QColor(255, 255, 0));
    EXPECT_EQ(t.tableFont().pixelSize(), 15);
    EXPECT_TRUE(logLines.empty());  // a missing file is no fault
}

TEST_F(TableFontAndColorTest, PriceColorComparesSigned64Bit) {
    const TableFontAndColor t = custom();
    struct Case {
        int64_t reference, price;
        QColor expected;
    };
    // Reference first, price second. Compared as unsigned, -1 would be the largest value and the
    // step to 0 would look like a fall. Subtracting INT64_MIN from INT64_MAX overflows, and a
    // wrapped result of -1 would also read as a fall. Cut to unsigned 32 bits, 4294967296 becomes
    // 0, again a fall from 4294967295.
    const Case cases[] = {{100, 101, t.upColor()},
                          {100, 99, t.downColor()},
                          {100, 100, t.equalColor()},
                          {-1, 0, t.upColor()},
                          {0, -1, t.downColor()},
                          {INT64_MIN, INT64_MAX, t.upColor()},
                          {4294967295LL, 4294967296LL, t.upColor()}};  // beyond 32 bits
    for (const Case& c : cases)
        EXPECT_EQ(t.priceColor(c.reference, c.price), c.expected) << c.reference << " vs " << c.price;
}

TEST_F(TableFontAndColorTest, SaveThenLoadRestoresAllSeven) {
    const TableFontAndColor saved = custom();
    ASSERT_TRUE(saved.save());
    // A second object, so the values can only have come from the file.
    TableFontAndColor loaded;
    loaded.load();
    EXPECT_EQ(Snapshot::of(loaded), Snapshot::of(saved));
    EXPECT_TRUE(logLines.empty());
}

// A file is the saved archive of custom() changed by `damage`; what falls back to the
// defaults: everything (the file is not a readable archive), or the one damaged key.
enum class Fallback { Everything, UpColor, Font };

// The damage function takes the parsed archive by value and returns the full text to write, so a
// case may edit its copy or ignore it and return something that is not JSON.
struct DamageCase {
    const char* name;
    std::function<std::string(nlohmann::json)> damage;
    Fallback fallback;
};

class TableFontAndColorDamageTest : public TableFontAndColorTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(TableFontAndColorDamageTest, FallsBackToDefaultsAndLeavesTheFile) {
    ASSERT_TRUE(custom().save());
    const std::string path = TableFontAndColor::filePath();
    const std::string text = GetParam().damage(nlohmann::json::parse(*readWholeFile(path)));
    ASSERT_TRUE(writeFileAtomically(path, text));
    // Drops anything logged while the file was prepared; the count below then belongs to load()
    // alone.
    logLines.clear();

    TableFontAndColor loaded;
    loaded.load();

    const Snapshot defaults = Snapshot::of(TableFontAndColor());
    // Starts from the saved values and resets only what the case names, so the check also fails if
    // one damaged key drags intact ones to their defaults.
    Snapshot expected = Snapshot::of(custom());
    switch (GetParam().fallback) {
        case Fallback::Everything: expected = defaults; break;
        case Fallback::UpColor: expected.up = defaults.up; break;
        case Fallback::Font:
            expected.fontFamily = defaults.fontFamily;
            expected.fontPixels = defaults.fontPixels;
            expected.bold = defaults.bold;
            break;
    }
    EXPECT_EQ(Snapshot::of(loaded), expected);
    // One line for each load, even when everything falls back, and not one for each value that was
    // lost.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(*readWholeFile(path), text);  // never rewritten by loading
}

// Returns a reference into the document, so erasing or assigning through it changes the very copy
// that the case then dumps.
nlohmann::json& top(nlohmann::json& document) { return document[TableFontAndColor::kRootKey]; }

INSTANTIATE_TEST_SUITE_P(Cases, TableFontAndColorDamageTest,
                         ::testing::Values(DamageCase{"NotJson",
                                                      [](nlohmann::json) { return std::string("\x01\x02garbage{"); },
                                                      Fallback::Everything},
                                           DamageCase{"Truncated",
                                                      [](nlohmann::json d) {
                                                          // The first half of an object's text has lost its
                                                          // closing brace, so it cannot be parsed.
                                                          const std::string s = d.dump();
                                                          return s.substr(0, s.size() / 2);
                                                      },
                                                      Fallback::Everything},
                                           DamageCase{"OtherRootKey",
                                                      [](nlohmann::json d) {
                                                          // The archive itself is intact but sits under
                                                          // another key, so the text parses and still nothing
                                                          // is found where the loader looks.
                                                          return nlohmann::json{{"root", top(d)}}.dump();
                                                      },
                                                      Fallback::Everything},
                                           DamageCase{"ArchiveNotAnObject",
                                                      [](nlohmann::json) {
                                                          // Parses as well, but the entry is a number and has
                                                          // no keys to read.
                                                          return nlohmann::json{{"$top", 42}}.dump();
                                                      },
                                                      Fallback::Everything},
                                           DamageCase{"MissingUpColor",
                                                      [](nlohmann::json d) {
                                                          top(d).erase("kUpColorKey");
                                                          return d.dump();
                                                      },
                                                      Fallback::UpColor},
                                           DamageCase{"UpColorOfWrongType",
                                                      [](nlohmann::json d) {
                                                          // The document stays valid JSON and only this value
                                                          // has the wrong type, so the other colours and the
                                                          // font have to survive.
                                                          top(d)["kUpColorKey"] = 42;
                                                          return d.dump();
                                                      },
                                                      Fallback::UpColor},
                                           DamageCase{"UpColorNotAColour",
                                                      [](nlohmann::json d) {
                                                          // A string, as a colour name would be, but z is not
                                                          // a hexadecimal digit.
                                                          top(d)["kUpColorKey"] = "#zzzzzz";
                                                          return d.dump();
                                                      },
                                                      Fallback::UpColor},
                                           DamageCase{"FontSizeNegative",
                                                      [](nlohmann::json d) {
                                                          // Only the size is spoilt, yet the font falls back
                                                          // as a whole: the saved family and bold setting are
                                                          // given up with it, as the Font branch above
                                                          // expects.
                                                          top(d)["kTableFontKey"]["pixelSize"] = -3;
                                                          return d.dump();
                                                      },
                                                      Fallback::Font},
                                           DamageCase{"FontMissing",
                                                      [](nlohmann::json d) {
                                                          top(d).erase("kTableFontKey");
                                                          return d.dump();
                                                      },
                                                      Fallback::Font}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvela
