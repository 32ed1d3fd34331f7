/*
 * Judges a broker's answer by the words found anywhere in it.
 */
#include "trade/TradeReplyVerdict.h"

namespace nuvela {

namespace {

bool holds(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

bool saysNotSuccessful(const std::string& text) { return holds(text, "不成功") || holds(text, "未成功"); }

}  // namespace

// This is not the opposite of saysFailure(): an absent answer is neither, and one holding both
// "成功" and "失败" is both.
bool TradeReplyVerdict::saysSuccess(const std::optional<std::string>& reply) {
    return reply && holds(*reply, "成功") && !saysNotSuccessful(*reply);
}

bool TradeReplyVerdict::saysFailure(const std::optional<std::string>& reply) {
    return reply && (holds(*reply, "失败") || saysNotSuccessful(*reply));
}

}  // namespace nuvela
