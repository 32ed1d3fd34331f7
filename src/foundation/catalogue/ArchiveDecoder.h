#pragma once
// Reads the fields of archived objects back from a keyed archive's JSON value and
// restores the objects that ArchiveEncoder wrote once and referenced afterwards.
//
// A key that is absent (or null) gives the field's empty value, as the archiver does: 0,
// false, no text, no list. A value of the wrong kind, or a reference to nothing, makes the
// whole archive undecodable (ArchiveDecodeError): a foreign file is never half-read.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace nuvela {

class ArchiveDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArchiveDecoder {
public:
    using Json = nlohmann::json;

    static int32_t decodeInt(const Json& object, std::string_view key);  // low 32 bits
    static int64_t decodeInt64(const Json& object, std::string_view key);
    static bool decodeBool(const Json& object, std::string_view key);
    static std::string decodeText(const Json& object, std::string_view key);
    // The array under the key, or nullptr when the key is absent or null.
    static const Json* decodeList(const Json& object, std::string_view key);
    // The object under the key, or nullptr when the key is absent or null.
    static const Json* decodeObject(const Json& object, std::string_view key);
    static void requireObject(const Json& value, std::string_view what);

    // A shared object: the earlier object for {"$ref": id}, otherwise decodeFields(value),
    // remembered under its "$id".
    template <class T, class DecodeFields>
    std::shared_ptr<T> decodeShared(const Json& value, DecodeFields decodeFields) {
        requireObject(value, typeid(T).name());
        if (const auto id = referenceOf(value)) return std::static_pointer_cast<T>(lookUp(*id, typeid(T)));
        std::shared_ptr<T> object = decodeFields(value);
        if (const auto id = idOf(value)) remember(*id, typeid(T), object);
        return object;
    }

private:
    struct Shared {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    static std::optional<int64_t> referenceOf(const Json& value);
    static std::optional<int64_t> idOf(const Json& value);
    std::shared_ptr<void> lookUp(int64_t id, std::type_index type) const;
    void remember(int64_t id, std::type_index type, std::shared_ptr<void> object);

    std::unordered_map<int64_t, Shared> shared_;
};

}  // namespace nuvela
