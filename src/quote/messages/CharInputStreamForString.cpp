/*
 * Walks a text by index: the UTF-8 constructor converts and delegates to the UTF-16 one, and read
 * hands out the unit at mPtr until mPtr reaches mLength.
 */
#include "quote/messages/CharInputStreamForString.h"

#include "foundation/Utf16.h"

#include <utility>

namespace nuvela {

CharInputStreamForString::CharInputStreamForString(const std::string& utf8Text)
    : CharInputStreamForString(Utf16::fromUtf8(utf8Text)) {}

CharInputStreamForString::CharInputStreamForString(std::u16string text)
    : mString(std::move(text)), mLength(static_cast<int32_t>(mString.size())) {}

int32_t CharInputStreamForString::read() {
    if (mPtr >= mLength) return 0;
    return mString[static_cast<std::size_t>(mPtr++)];
}

// Zeroing the length along with the index makes the bounds check in read answer 0 from here on.
void CharInputStreamForString::close() {
    mString.clear();
    mLength = 0;
    mPtr = 0;
}

}  // namespace nuvela
