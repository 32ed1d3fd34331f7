/*
 * Turns a pushed order record into display words. The constructor fills the formatter's maps,
 * receiveRecord stores the fields and then words them, and respArray hands out copies under the
 * mutex.
 */
#include "trade/TTradeReturn.h"

namespace nuvela {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80.
bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The state field may carry a prefix before its state letter: keep the last character.
std::string lastCharacter(const std::string& field) {
    // Walks back over continuation bytes to the lead byte, so a multi-byte last character stays
    // whole. An empty field gives an empty string.
    std::size_t start = field.size();
    while (start > 0) {
        --start;
        if (!isUtf8Continuation(field[start])) break;
    }
    return field.substr(start);
}

}  // namespace

TTradeReturn::TTradeReturn() { _doFmtInit(); }

void TTradeReturn::_doFmtInit() {
    const std::pair<const char*, const char*> states[] = {
        {"n", "待报"}, {"s", "正报"},     {"a", "已报"},     {"p", "部成"}, {"c", "已成"},
        {"f", "正撤"}, {"m", "系统撤销"}, {"q", "用户撤销"}, {"d", "已撤"}, {"b", "部成部撤"},
    };
    for (const auto& [letter, text] : states) mFmt.mapCellIndex(kStateField, letter, text);
    mFmt.mapCellIndex(kBuySellField, "1", "买入");
    mFmt.mapCellIndex(kBuySellField, "2", "卖出");
    mFmt.mapCellIndex(kOpenCloseField, "1", "开仓");
    mFmt.mapCellIndex(kOpenCloseField, "2", "平仓");
    mFmt.mapCellIndex(kOpenCloseField, "4", "平今仓");
}

std::optional<std::vector<std::string>> TTradeReturn::respArray() const {
    std::lock_guard lock(mArrayMutex);
    return mRespArray;
}

void TTradeReturn::setRespArray(std::optional<std::vector<std::string>> value) {
    std::lock_guard lock(mArrayMutex);
    mRespArray = std::move(value);
}

void TTradeReturn::receiveRecord(std::vector<std::string> fields) {
    setRespArray(std::move(fields));
    formatTradeReturn(*this);
}

void TTradeReturn::formatTradeReturn(TTradeReturn& target) const {
    std::vector<std::string> out;
    out.reserve(20);
    // A copy taken under the lock, so the wording runs without holding it. An unset array counts
    // as empty.
    const std::vector<std::string> fields = target.respArray().value_or(std::vector<std::string>{});
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Just the state field is cut: "0a" becomes "a", which the maps word as "已报".
        const std::string field = i == kStateField ? lastCharacter(fields[i]) : fields[i];
        out.push_back(mFmt.formatCellIndex(static_cast<int>(i), field));
    }
    target.setRespArray(std::move(out));
}

}  // namespace nuvela
