/*
 * isEOF, getChar and readChar share one look-ahead byte, which fill() takes from a 4096-byte
 * buffer that is refilled from the stream only once it is used up.
 */
#include "trade/TradeReturnStreamReader.h"

#include "platform/TcpStream.h"

#include <cstring>

namespace nuvela {

TradeReturnStreamReader::TradeReturnStreamReader(TcpStream& stream) : mIs(stream) {}

void TradeReturnStreamReader::fill() {
    if (mHasNext) return;
    mNextChar = nextFromStream();
    mHasNext = true;
}

bool TradeReturnStreamReader::isEOF() {
    fill();
    return mNextChar == kEnd;
}

int TradeReturnStreamReader::getChar() {
    fill();
    return mNextChar;
}

int TradeReturnStreamReader::nextFromStream() {
    if (mAt == mBuffered) {
        const ssize_t n = mIs.readSome(mBuffer, sizeof mBuffer);
        if (n <= 0) return kEnd;
        mBuffered = std::size_t(n);
        mAt = 0;
    }
    // Through unsigned char, byte 0xFF becomes 255 and cannot be taken for kEnd (-1).
    return static_cast<unsigned char>(mBuffer[mAt++]);
}

int TradeReturnStreamReader::readChar() {
    fill();
    const int current = mNextChar;
    if (current == kEnd) return kEnd;  // the end stays the look-ahead
    mHasNext = false;
    ++mCountBytes;
    return current;
}

bool TradeReturnStreamReader::isStringContain(const char* stops, int byte) {
    return byte == 0 || (byte > 0 && std::strchr(stops, byte) != nullptr);
}

std::string TradeReturnStreamReader::readStringUntil(const char* stops, std::size_t limit, bool& overLimit) {
    std::string text;
    overLimit = false;
    while (!isEOF() && !isStringContain(stops, getChar())) {
        // Tested after the stop byte, so a text of exactly the limit is not over it: with limit 3,
        // "abc" and a stop gives false, while "abcd" gives "abc", true, and leaves "d" unread.
        if (text.size() == limit) {
            overLimit = true;
            break;
        }
        text += static_cast<char>(readChar());
    }
    return text;
}

}  // namespace nuvela
