#pragma once
// A byte reader with one byte of look-ahead over a trade-return push connection. The
// look-ahead is filled when it is asked for (isEOF, getChar, readChar), never right after
// a byte is consumed: a record's last byte must not wait for the first byte of the next
// record before the record can be delivered. Reads are buffered; a read that fails or
// times out counts as the end.
#include <cstddef>
#include <string>

namespace nuvela {

class TcpStream;

class TradeReturnStreamReader {
public:
    static constexpr int kEnd = -1;

    explicit TradeReturnStreamReader(TcpStream& stream);

    bool isEOF();
    // The look-ahead byte (0..255, or kEnd), consumed.
    int readChar();
    // The look-ahead byte, not consumed.
    int getChar();
    // Whether the byte is one of the stop bytes; a NUL byte always counts as one.
    static bool isStringContain(const char* stops, int byte);
    // The bytes before the first stop byte (or the end), at most `limit` of them; the stop
    // byte is not consumed. `overLimit` turns true when more would have followed.
    std::string readStringUntil(const char* stops, std::size_t limit, bool& overLimit);
    long countBytes() const { return mCountBytes; }

private:
    int nextFromStream();
    void fill();

    TcpStream& mIs;
    char mBuffer[4096];
    std::size_t mBuffered = 0;
    std::size_t mAt = 0;
    bool mHasNext = false;
    int mNextChar = kEnd;
    long mCountBytes = 0;
};

}  // namespace nuvela
