#pragma once
// A tokenizer with one character of look-ahead over a character stream; the trade reply
// readers cut rows of cells with it. It never fails: at the end every read gives 0, an
// empty text or 0.0, and malformed numbers give what their leading part says.
#include "quote/messages/CharInputStream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nuvela {

class CharInputStreamReader {
public:
    explicit CharInputStreamReader(std::unique_ptr<CharInputStream> stream);

    void skipSpace();      // tab, line feed, carriage return, space
    int32_t readChar();    // consumes the look-ahead
    int32_t getChar() const { return mNextChar; }
    bool isEOF() const { return mNextChar == 0; }

    // Collects characters up to (not including) the delimiter; UTF-8 text.
    std::string readStringUtilChar(int32_t delimiter);
    // Stops at any byte of the zero-terminated delimiter list (ASCII delimiters only:
    // bytes above 0x7F are compared as negative numbers and never match).
    std::string readStringUtilOneCharInCString(const char* delimiters);
    // Digits, with "-" or "+" allowed as the very first character; 0 when none,
    // saturating at the 32-bit limits.
    int32_t readInteger();
    // Digits, a first-character sign and one "." anywhere; 0.0 when nothing usable.
    double readDouble();

private:
    template <class Stop>
    std::string collectUntil(Stop stop);
    std::string collectNumber(bool allowPoint);
    std::unique_ptr<CharInputStream> mIS;
    int32_t mNextChar = 0;
};

}  // namespace nuvela
