#pragma once
// Renders a Param layout: the operation's fixed text with "{}" for each variable field,
// fields separated by "|". A field that holds "|" or a control character (U+0000-U+001F,
// U+007F) would split, end or garble the request on the wire, so such a field refuses the
// whole text before any is made.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace nuvela {

class TradeParamLayout {
public:
    // The layout with each "{}" replaced by the next field; none when a field is refused.
    static std::optional<std::string> render(std::string_view layout, std::initializer_list<std::string_view> fields);
    static bool isAcceptableField(std::string_view field);

    // An unset text renders as the empty text.
    static std::string text(const std::optional<std::string>& value) { return value.value_or(std::string()); }
    // Buy/sell and password-type flags: '1' and '2' render as "1" and "2", anything else as "".
    static std::string flag12(int32_t flag);
    // Open/close flags: '1', '2' and '4' render as digits, anything else as "".
    static std::string kpFlag(int32_t flag);
    // The character whose code the integer holds; 0 (or no valid character) renders as "".
    static std::string character(int32_t code);
};

}  // namespace nuvela
