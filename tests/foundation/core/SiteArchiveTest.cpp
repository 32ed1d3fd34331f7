/*
 * Encodes two trade sites, one with every field and one without a protocol, decodes each and
 * compares it field by field with the site it was written from.
 */
#include "foundation/TradeSite.h"

#include <gtest/gtest.h>

namespace nuvela {
namespace {

// A trade site record goes through the defaults' archive as it came, absent fields too.
TEST(SiteArchiveTest, TradeSiteRecordsRoundTripWithAbsentFields) {
    const TradeSite sites[] = {TradeSite("本地 hs", "127.0.0.1", "9002", "hs", "http"),
                               TradeSite("本地 zss", "127.0.0.1", "9108", "zss", std::nullopt)};
    for (const TradeSite& written : sites) {
        const std::optional<TradeSite> read = TradeSite::decode(written.encode());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name(), written.name());
        EXPECT_EQ(read->ip(), written.ip());
        EXPECT_EQ(read->port(), written.port());
        EXPECT_EQ(read->type(), written.type());
        EXPECT_EQ(read->protocol(), written.protocol());
    }
    // The missing protocol prints as (null), so it came back absent and not as an empty text.
    EXPECT_EQ(TradeSite::decode(sites[1].encode())->description(),
              "name = 本地 zss  ip = 127.0.0.1 port = 9108  type = zss  protocol = (null)");
    // An array is valid JSON but no site record, so decoding yields nothing.
    EXPECT_FALSE(TradeSite::decode(nlohmann::json::array()));
}

}  // namespace
}  // namespace nuvela
