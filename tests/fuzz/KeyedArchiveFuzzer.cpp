// libFuzzer target: the keyed archives of the data directory and the defaults, as any
// bytes on disk could make them: the document under every root key the program reads,
// then each kind's decoder (own list, saved login, columns, trade sites, trade
// dictionary), and the archives' Base64 (decoded text must encode back to itself).
#include "FuzzSupport.h"
#include "foundation/TableHeader.h"
#include "foundation/TradeSite.h"
#include "foundation/catalogue/ArchiveDecoder.h"
#include "foundation/catalogue/ProductCodeV3.h"
#include "foundation/catalogue/UserInformation.h"
#include "platform/KeyedArchive.h"
#include "quote/messages/Base64Codec.h"
#include "trade/TradeDictionaryStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

NUVELA_FUZZ_QUIET_LOGS

namespace nuvela {
namespace {

template <class Decode>
void eachRecord(const nlohmann::json& list, Decode decode) {
    if (!list.is_array()) return;
    for (const auto& record : list) (void)decode(record);
}

void decodeEveryKind(std::string_view text) {
    std::string problem;
    if (auto own = KeyedArchive::parse(text, "myslefCodeKey", problem)) {
        try {
            ArchiveDecoder coder;
            (void)decodeProductList(&*own, coder);
        } catch (const ArchiveDecodeError&) {
        }
    }
    if (auto login = KeyedArchive::parse(text, "kUserInfoKey", problem)) {
        try {
            (void)UserInformation::initWithCoder(*login);
        } catch (const ArchiveDecodeError&) {
        }
    }
    for (const char* key : {"$top", "root", "headers", "sites"}) {
        if (auto archived = KeyedArchive::parse(text, key, problem)) {
            eachRecord(*archived, [](const nlohmann::json& r) { return TableHeader::decode(r); });
            eachRecord(*archived, [](const nlohmann::json& r) { return TradeSite::decode(r); });
            if (archived->is_object())
                for (const auto& [name, value] : archived->items()) (void)TradeDictionaryStore::decode(value);
        }
    }
}

void base64(std::string_view text) {
    const std::string copy(text);
    if (const auto bytes = KeyedArchive::decodeBytes(copy)) {
        const std::string again = KeyedArchive::encodeBytes(*bytes);
        const auto back = KeyedArchive::decodeBytes(again);
        fuzz::require(back && *back == *bytes, "archive Base64 does not survive a round trip");
    }
    if (const auto bytes = Base64Codec::decodeString(text)) {
        const auto again = Base64Codec::stringByEncodingData(*bytes);
        fuzz::require(again && Base64Codec::decodeString(*again) == bytes, "Base64 codec round trip");
    }
}

}  // namespace
}  // namespace nuvela

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nuvela::decodeEveryKind(text);
    nuvela::base64(text);
    return 0;
}
