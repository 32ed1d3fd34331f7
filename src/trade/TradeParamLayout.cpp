/*
 * Fills the slots of a layout with fields and turns integer codes into the short texts such fields
 * hold. render() checks every field before it builds anything, so a refusal leaves no partial
 * text. The code helpers give an empty text for a code they do not take, which keeps the field's
 * place in the layout.
 */
#include "trade/TradeParamLayout.h"

namespace nuvela {

namespace {

constexpr std::string_view kSlot = "{}";

}  // namespace

bool TradeParamLayout::isAcceptableField(std::string_view field) {
    for (const char c : field) {
        // Where char is signed, the bytes of a non-ASCII character are negative and would count as
        // below 0x20; as unsigned bytes they pass.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '|' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::optional<std::string> TradeParamLayout::render(std::string_view layout,
                                                    std::initializer_list<std::string_view> fields) {
    for (const std::string_view field : fields)
        if (!isAcceptableField(field)) return std::nullopt;
    std::string param;
    const auto* next = fields.begin();
    std::size_t at = 0;
    // The search runs over the layout, not the result, so a field that itself holds "{}" goes in
    // as it is. Slots left without a field become empty, and fields left without a slot are
    // dropped.
    for (std::size_t slot = layout.find(kSlot); slot != std::string_view::npos; slot = layout.find(kSlot, at)) {
        param.append(layout.substr(at, slot - at));
        if (next != fields.end()) param.append(*next++);
        at = slot + kSlot.size();
    }
    param.append(layout.substr(at));
    return param;
}

// The flag is a character code, not a number: '1' (49) gives "1", while the integer 1 gives "".
std::string TradeParamLayout::flag12(int32_t flag) {
    return flag == '1' || flag == '2' ? std::string(1, static_cast<char>(flag)) : std::string();
}

std::string TradeParamLayout::kpFlag(int32_t flag) {
    return flag == '4' ? std::string("4") : flag12(flag);
}

std::string TradeParamLayout::character(int32_t code) {
    const auto c = static_cast<uint32_t>(code);
    // A negative code becomes a huge unsigned one and is turned away here with the surrogates,
    // which have no valid UTF-8 form.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    std::string utf8;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x4E70 becomes E4 B9 B0.
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    return utf8;
}

}  // namespace nuvela
