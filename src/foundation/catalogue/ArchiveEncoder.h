#pragma once
// Streams one archived object graph as the JSON text of a keyed archive. The catalogue
// archives hold tens of thousands of products, so the text is appended directly instead
// of building a document tree first.
//
// Objects that the catalogue shares (a product listed by a market and by its sub-market,
// the one trade time of all products of a market) are written once: the first time in
// full with an "$id", afterwards as {"$ref": id}. ArchiveDecoder restores the sharing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nuvela {

class ArchiveEncoder {
public:
    explicit ArchiveEncoder(std::size_t expectedBytes = 256);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next value belongs to this key (a name of the archive format: plain ASCII that
    // needs no escaping).
    void key(std::string_view name);

    void encodeInt(std::string_view name, int32_t value);
    void encodeInt64(std::string_view name, int64_t value);
    void encodeBool(std::string_view name, bool value);
    void encodeObject(std::string_view name, std::string_view text);

    // Opens a shared object: false when it was written before, in which case its reference
    // has been written and the caller writes nothing more; true when the caller is to
    // write its fields and then endObject().
    bool beginSharedObject(const void* object);

    const std::string& text() const { return out_; }
    std::string takeText() { return std::move(out_); }

    // The text of a whole archive file, {"<rootKey>": <value>}, the value written by
    // encodeValue(coder).
    template <class EncodeValue>
    static std::string archive(std::string_view rootKey, EncodeValue encodeValue, std::size_t expectedBytes = 256) {
        ArchiveEncoder coder(expectedBytes);
        coder.beginObject();
        coder.key(rootKey);
        encodeValue(coder);
        coder.endObject();
        coder.out_.push_back('\n');
        return coder.takeText();
    }

private:
    void separate();  // a comma before every value but the first of its container
    void writeString(std::string_view text);
    void writeNumber(int64_t value);

    std::string out_;
    std::vector<bool> firstInContainer_;
    bool afterKey_ = false;
    std::unordered_map<const void*, int64_t> ids_;
};

}  // namespace nuvela
