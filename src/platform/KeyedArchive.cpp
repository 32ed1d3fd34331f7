/*
 * Wraps one JSON value under a single root key and stores it as text, and unwraps it again only
 * when the document has exactly that shape. Reading passes the file's text through parse, which
 * hands back its reason as words so that read can log it next to the path. Failures of the JSON
 * library come back as false or an empty optional, not as exceptions. The base64 pair works apart
 * from the file functions, on bytes that JSON text cannot hold directly.
 */
#include "platform/KeyedArchive.h"

#include "platform/Files.h"
#include "platform/Log.h"

#include <array>

namespace nuvela {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for alphabet characters, -1 for anything else.
int base64Value(unsigned char c) {
    // Built once on first use by inverting kAlphabet: 'A' gives 0, 'a' 26, '/' 63. '=' is not in
    // the alphabet and so gives -1.
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
        return t;
    }();
    return table[c];
}

}  // namespace

bool KeyedArchive::write(const std::string& path, const std::string& rootKey, const nlohmann::json& value,
                         mode_t mode) {
    std::string text;
    try {
        nlohmann::json document = nlohmann::json::object();
        document[rootKey] = value;
        text = document.dump(1);
    } catch (const nlohmann::json::exception& e) {  // a string that is not UTF-8
        nlog("KeyedArchive: %s not written: %s", path.c_str(), e.what());
        return false;
    }
    return writeFileAtomically(path, text, mode);
}

std::optional<nlohmann::json> KeyedArchive::read(const std::string& path, const std::string& rootKey) {
    ReadFailure why = ReadFailure::None;
    const std::optional<std::string> text = readWholeFile(path, kSettingsFileCap, &why);
    if (!text) {
        nlog("KeyedArchive: %s %s; left as it is", path.c_str(), describe(why));
        return std::nullopt;
    }
    std::string problem;
    auto value = parse(*text, rootKey, problem);
    if (!value) nlog("KeyedArchive: %s %s; left as it is", path.c_str(), problem.c_str());
    return value;
}

std::optional<nlohmann::json> KeyedArchive::parse(std::string_view text, const std::string& rootKey,
                                                  std::string& problem) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        problem = "does not parse";
        return std::nullopt;
    }
    // The order matters: contains must hold before operator[] below, which would otherwise insert
    // a null under the missing key.
    if (!document.is_object() || document.size() != 1 || !document.contains(rootKey)) {
        problem = "is not an archive of " + rootKey;
        return std::nullopt;
    }
    return std::move(document[rootKey]);
}

std::string KeyedArchive::encodeBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Each started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += kAlphabet[(n >> 6) & 63];
        text += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // A single leftover byte 0x4D gives n = 0x4D0000, whose top two six-bit groups are 19 and 16,
    // so the text ends in "TQ==".
    if (rest > 0) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> KeyedArchive::decodeBytes(const std::string& text) {
    // Empty text passes and yields an empty vector, not nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        // Only the last group may be padded. For "TQ==" padding is 2: both '=' count as zero bits
        // and the one byte 0x4D comes out. An '=' elsewhere reaches base64Value and is refused.
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            const int v = k >= 4 - padding ? 0 : base64Value(static_cast<unsigned char>(text[i + k]));
            if (v < 0) return std::nullopt;  // foreign character or '=' in the middle
            n = (n << 6) | uint32_t(v);
        }
        bytes.push_back(uint8_t(n >> 16));
        if (padding < 2) bytes.push_back(uint8_t(n >> 8));
        if (padding < 1) bytes.push_back(uint8_t(n));
    }
    return bytes;
}

}  // namespace nuvela
