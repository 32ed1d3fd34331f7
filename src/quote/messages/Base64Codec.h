#pragma once
// Base64 of RFC 4648 in the standard alphabet (section 4) and the URL- and filename-safe
// alphabet (section 5), padded or not. No line breaks are written; white space inside an
// encoded text is skipped. An empty input, or any input that does not decode, gives no
// result (std::nullopt), never an empty one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvela {

class Base64Codec {
public:
    using Data = std::vector<uint8_t>;

    // Standard alphabet, padding written on encode and required on decode.
    static std::optional<Data> encodeData(const Data& data);
    static std::optional<Data> encodeBytes(const void* bytes, std::size_t length);
    static std::optional<std::string> stringByEncodingData(const Data& data);
    static std::optional<std::string> stringByEncodingBytes(const void* bytes, std::size_t length);
    static std::optional<Data> decodeData(const Data& data);
    static std::optional<Data> decodeBytes(const void* bytes, std::size_t length);
    // The text is taken as ASCII: any byte above 0x7F makes it fail.
    static std::optional<Data> decodeString(std::string_view text);

    // URL-safe alphabet ("-" and "_"); padding written when asked, accepted on decode.
    static std::optional<Data> webSafeEncodeData(const Data& data, bool padded);
    static std::optional<Data> webSafeEncodeBytes(const void* bytes, std::size_t length, bool padded);
    static std::optional<std::string> stringByWebSafeEncodingData(const Data& data, bool padded);
    static std::optional<std::string> stringByWebSafeEncodingBytes(const void* bytes, std::size_t length,
                                                                   bool padded);
    static std::optional<Data> webSafeDecodeData(const Data& data);
    static std::optional<Data> webSafeDecodeBytes(const void* bytes, std::size_t length);
    static std::optional<Data> webSafeDecodeString(std::string_view text);

    enum class Alphabet { Standard, WebSafe };

    // The shared encoder and decoder behind every operation above.
    static std::optional<Data> baseEncode(const uint8_t* bytes, std::size_t length, Alphabet alphabet,
                                          bool padded);
    static std::optional<Data> baseDecode(const uint8_t* bytes, std::size_t length, Alphabet alphabet,
                                          bool requirePadding);

    // The workers: bytes written to dest (at most destLen), 0 on failure.
    static std::size_t baseEncode(const uint8_t* src, std::size_t srcLen, uint8_t* dest, std::size_t destLen,
                                  Alphabet alphabet, bool padded);
    static std::size_t baseDecode(const uint8_t* src, std::size_t srcLen, uint8_t* dest, std::size_t destLen,
                                  Alphabet alphabet, bool requirePadding);

    static std::size_t encodedLength(std::size_t length, bool padded);
    static std::size_t decodedCapacity(std::size_t length);
};

}  // namespace nuvela
