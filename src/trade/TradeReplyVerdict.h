#pragma once
// How the text-judged trade requests read a broker's answer. "成功" is success and "失败"
// failure, but "不成功" and "未成功" (not successful) also hold "成功" and are failures.
#include <optional>
#include <string>

namespace nuvela {

class TradeReplyVerdict {
public:
    // Holds "成功" and neither negated form.
    static bool saysSuccess(const std::optional<std::string>& reply);
    // Holds "失败", "不成功" or "未成功".
    static bool saysFailure(const std::optional<std::string>& reply);
};

}  // namespace nuvela
