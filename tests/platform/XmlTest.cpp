/*
 * Feeds small documents to the XML walker and checks what its callback receives: names, depths and
 * decoded attributes, in document order. The walker reports each element as it starts and returns
 * a result with ok and error, so a broken document can deliver elements and still fail. Further
 * tests fix the lenient rules for reading attributes as int or bool, and the behaviour on a
 * missing file and on extreme nesting.
 */
#include "platform/Xml.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nuvela {
namespace {

using Seen = std::vector<std::pair<std::string, int>>;  // element name, depth

// Flattens a walk into name and depth pairs. The outcome goes to result only when the caller
// passes one.
Seen walkNames(std::string_view text, XmlWalkResult* result = nullptr) {
    Seen seen;
    const XmlWalkResult r = walkXmlText(text, [&](const XmlElement& e, int depth) { seen.emplace_back(e.name, depth); });
    if (result) *result = r;
    return seen;
}

TEST(XmlTest, ElementsArriveInDocumentOrderWithDepth) {
    XmlWalkResult result;
    const Seen seen = walkNames(R"(<?xml version="1.0" encoding="UTF-8"?>
        <!-- sites -->
        <Config><Sites><Site name="a"/><Site name="b"><Port/></Site></Sites><Market/></Config>)",
                                &result);
    EXPECT_TRUE(result.ok) << result.error;
    // The root has depth 0, and siblings share a depth: Market returns to 1 after Port at 3. The
    // declaration and the comment are not reported.
    EXPECT_EQ(seen, (Seen{{"Config", 0}, {"Sites", 1}, {"Site", 2}, {"Site", 2}, {"Port", 3}, {"Market", 1}}));
}

TEST(XmlTest, AttributesAreDecodedUtf8) {
    std::vector<XmlElement> elements;
    const auto result = walkXmlText(R"(<site name="上海 &amp; 北京" title='a&quot;b' empty=""/>)",
                                    [&](const XmlElement& e, int) { elements.push_back(e); });
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].attribute("name"), "上海 & 北京");
    EXPECT_EQ(elements[0].attribute("title"), "a\"b");
    // An attribute that is present but empty gives an empty string, distinct from the nullopt of
    // an absent one.
    EXPECT_EQ(elements[0].attribute("empty"), "");
    EXPECT_EQ(elements[0].attribute("absent"), std::nullopt);
}

struct AttributeCase {
    std::optional<std::string> value;  // nullopt: attribute absent
    int asInt;
    bool asBool;
};

TEST(XmlTest, IntAndBoolAttributeRules) {
    // Absent or blank text gives -1, while text without leading digits gives 0. Otherwise the
    // leading number counts: "12abc" is 12, and "0x10" stops at the x and is 0. Values beyond the
    // int range clamp to its ends. For bool, only the word true in the listed casings holds; "1",
    // "yes" and " true" with its leading blank do not.
    const std::vector<AttributeCase> cases = {
        {std::nullopt, -1, false}, {"", -1, false},      {"   ", -1, false},   {"12", 12, false},
        {"-3", -3, false},         {" 7 ", 7, false},    {"12abc", 12, false}, {"abc", 0, false},
        {"99999999999", 2147483647, false}, {"-99999999999", -2147483647 - 1, false},
        {"0x10", 0, false},        {"true", 0, true},    {"TRUE", 0, true},    {"True", 0, true},
        {"1", 1, false},           {"yes", 0, false},    {" true", 0, false},  {"+4", 4, false},
    };
    for (const auto& c : cases) {
        XmlElement e{"site", {}};
        // Left out for nullopt, so the absent case really has no attribute, not an empty one.
        if (c.value) e.attributes["v"] = *c.value;
        const std::string label = c.value ? "\"" + *c.value + "\"" : "absent";
        EXPECT_EQ(e.intAttribute("v"), c.asInt) << label;
        EXPECT_EQ(e.boolAttribute("v"), c.asBool) << label;
    }
}

TEST(XmlTest, NameComparisonIgnoresCase) {
    const XmlElement e{"SiteList", {}};
    EXPECT_TRUE(e.nameIs("SiteList"));
    EXPECT_TRUE(e.nameIs("sitelist"));
    EXPECT_TRUE(e.nameIs("SITELIST"));
    // One letter short and one letter long both fail, so neither a prefix nor an extension of the
    // name matches.
    EXPECT_FALSE(e.nameIs("SiteLis"));
    EXPECT_FALSE(e.nameIs("SiteLists"));
    EXPECT_FALSE(e.nameIs(""));
}

struct MalformedCase {
    const char* name;
    const char* text;
    Seen deliveredFirst;  // elements that started before the fault
};

class XmlMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(XmlMalformedTest, ReportsErrorAndDeliversEarlierElements) {
    XmlWalkResult result;
    const Seen seen = walkNames(GetParam().text, &result);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    const Seen& expected = GetParam().deliveredFirst;
    // Only the leading elements are compared; the walker may deliver more before it notices the
    // fault. The size check must be fatal, because the iterator range below would otherwise run
    // past the end.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(Seen(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected);
}

// The name of each case becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlMalformedTest,
    ::testing::Values(MalformedCase{"CutAfterFirstElement", R"(<Config><Site name="a"/><Site name=)",
                                    {{"Config", 0}, {"Site", 1}}},
                      MalformedCase{"BrokenStartTagIsNotDelivered", R"(<Config><Site name="a"/><Site name="b" <oops)",
                                    {{"Config", 0}, {"Site", 1}}},
                      MalformedCase{"MismatchedClose", "<Config><Site></Config>", {{"Config", 0}, {"Site", 1}}},
                      MalformedCase{"GarbageAfterElement", "<Config><Market/>&&&<", {{"Config", 0}, {"Market", 1}}},
                      MalformedCase{"Empty", "", {}}, MalformedCase{"NotXml", "hello world", {}},
                      MalformedCase{"BinaryNoise", "\x01\x02\xFF<", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlTest, MissingFileIsAnError) {
    bool called = false;
    const auto result = walkXmlFile("/nonexistent/config.xml", [&](const XmlElement&, int) { called = true; });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // The failure is reported through the result alone, without a call to the callback.
    EXPECT_FALSE(called);
}

TEST(XmlTest, DeepNestingDoesNotExhaustTheStack) {
    std::string text;
    // Enough levels that a walker recursing once per element would be likely to overflow its
    // stack. With the root at depth 0, the innermost element is at 199999.
    constexpr int depth = 200000;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    int deepest = -1, count = 0;
    const auto result = walkXmlText(text, [&](const XmlElement&, int d) {
        deepest = std::max(deepest, d);
        ++count;
    });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(count, depth);
    EXPECT_EQ(deepest, depth - 1);
}

}  // namespace
}  // namespace nuvela
