#include "trade/TradeReturnStreamReader.h"

#include "platform/TcpStream.h"

#include <cstring>

namespace nuvela {

TradeReturnStreamReader::TradeReturnStreamReader(TcpStream& stream) : mIs(stream) { mNextChar = nextFromStream(); }

int TradeReturnStreamReader::nextFromStream() {
    if (mAt == mBuffered) {
        const ssize_t n = mIs.readSome(mBuffer, sizeof mBuffer);
        if (n <= 0) return kEnd;
        mBuffered = std::size_t(n);
        mAt = 0;
    }
    return static_cast<unsigned char>(mBuffer[mAt++]);
}

int TradeReturnStreamReader::readChar() {
    const int current = mNextChar;
    if (current == kEnd) return kEnd;
    mNextChar = nextFromStream();
    ++mCountBytes;
    return current;
}

bool TradeReturnStreamReader::isStringContain(const char* stops, int byte) {
    return byte == 0 || (byte > 0 && std::strchr(stops, byte) != nullptr);
}

std::string TradeReturnStreamReader::readStringUntil(const char* stops, std::size_t limit, bool& overLimit) {
    std::string text;
    overLimit = false;
    while (!isEOF() && !isStringContain(stops, mNextChar)) {
        if (text.size() == limit) {
            overLimit = true;
            break;
        }
        text += static_cast<char>(readChar());
    }
    return text;
}

}  // namespace nuvela
