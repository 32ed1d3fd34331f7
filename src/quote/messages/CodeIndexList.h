#pragma once
// The code indexes of a snapshot or subscription request and their wire form: u8 count,
// then one u16 per code. The count is one byte, so one frame carries at most 255 codes.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nuvela {

class Vesk3Writer;

class CodeIndexList {
public:
    static constexpr std::size_t kMaxPerFrame = 255;

    void add(int32_t codeIndex) { mCodes.push_back(codeIndex); }
    void clear() { mCodes.clear(); }
    const std::vector<int32_t>& codes() const { return mCodes; }
    void setCodes(std::vector<int32_t> codes) { mCodes = std::move(codes); }

    // Writes the first kMaxPerFrame codes; returns the codes that did not fit.
    static std::vector<int32_t> write(Vesk3Writer& writer, const std::vector<int32_t>& codes);

private:
    std::vector<int32_t> mCodes;
};

}  // namespace nuvela
