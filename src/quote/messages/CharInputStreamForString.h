#pragma once
// A character stream over a text, unit by unit in UTF-16.
#include "quote/messages/CharInputStream.h"

#include <string>

namespace nuvela {

class CharInputStreamForString final : public CharInputStream {
public:
    explicit CharInputStreamForString(const std::string& utf8Text);
    explicit CharInputStreamForString(std::u16string text);

    int32_t read() override;
    void close() override;

private:
    std::u16string mString;
    int32_t mLength = 0;
    int32_t mPtr = 0;
};

}  // namespace nuvela
