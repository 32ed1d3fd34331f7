/*
 * Reads typed fields from parsed archive JSON and keeps a table of objects already decoded, so
 * that one archived object can be named from several places. Each field read goes through find():
 * a missing or null field gives zero, false, empty text or a null pointer, while a value of
 * another kind throws ArchiveDecodeError. An object has to be passed to remember() before a
 * reference to its id reaches lookUp().
 */
#include "foundation/catalogue/ArchiveDecoder.h"

namespace nuvela {

namespace {

// The pointer leads into the caller's JSON, so it is valid only while that stays unchanged.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

[[noreturn]] void wrongKind(std::string_view key, std::string_view expected) {
    throw ArchiveDecodeError("archive field " + std::string(key) + " is not " + std::string(expected));
}

}  // namespace

int32_t ArchiveDecoder::decodeInt(const Json& object, std::string_view key) {
    // Keeps the low 32 bits instead of refusing: 4294967295 comes out as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(decodeInt64(object, key)));
}

int64_t ArchiveDecoder::decodeInt64(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) return 0;
    if (value->is_number_unsigned()) return static_cast<int64_t>(value->get<uint64_t>());
    if (value->is_number_integer()) return value->get<int64_t>();
    wrongKind(key, "an integer");
}

bool ArchiveDecoder::decodeBool(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) wrongKind(key, "a boolean");
    return value->get<bool>();
}

std::string ArchiveDecoder::decodeText(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value == nullptr) return {};
    if (!value->is_string()) wrongKind(key, "a text");
    return value->get<std::string>();
}

const nlohmann::json* ArchiveDecoder::decodeList(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value != nullptr && !value->is_array()) wrongKind(key, "a list");
    return value;
}

const nlohmann::json* ArchiveDecoder::decodeObject(const Json& object, std::string_view key) {
    const Json* value = find(object, key);
    if (value != nullptr && !value->is_object()) wrongKind(key, "an object");
    return value;
}

void ArchiveDecoder::requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) throw ArchiveDecodeError("archived " + std::string(what) + " is not an object");
}

std::optional<int64_t> ArchiveDecoder::referenceOf(const Json& value) {
    // Presence decides, not the value: a null $ref still counts as a reference, to id 0.
    if (!value.contains("$ref")) return std::nullopt;
    return decodeInt64(value, "$ref");
}

std::optional<int64_t> ArchiveDecoder::idOf(const Json& value) {
    if (!value.contains("$id")) return std::nullopt;
    return decodeInt64(value, "$id");
}

std::shared_ptr<void> ArchiveDecoder::lookUp(int64_t id, std::type_index type) const {
    const auto it = shared_.find(id);
    // The table holds untyped pointers, so an id stored under another type is refused like an
    // unknown one.
    if (it == shared_.end() || it->second.type != type) {
        throw ArchiveDecodeError("archive reference " + std::to_string(id) + " names no earlier object");
    }
    return it->second.object;
}

void ArchiveDecoder::remember(int64_t id, std::type_index type, std::shared_ptr<void> object) {
    // A repeated id replaces the earlier object; later references get the new one.
    shared_.insert_or_assign(id, Shared{type, std::move(object)});
}

}  // namespace nuvela
