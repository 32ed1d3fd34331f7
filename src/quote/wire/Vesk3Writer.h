#pragma once
// Little-endian field writer with fixed-width, zero-filled texts.
#include "Vesk3OutputStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace nuvela {

class Vesk3Writer {
public:
    explicit Vesk3Writer(std::shared_ptr<Vesk3OutputStream> output);

    void close();  // drops the stream; later writes go nowhere
    void flush();

    void write(int64_t value);          // one raw byte
    void writeByte(int64_t value);      // u8
    void writeWord(int64_t value);      // u16
    void writeDWord(int64_t value);     // u32
    void write4Word(int64_t value);     // u64
    void writeLongWord(int64_t value);  // low 32 bits
    void writeInteger(int64_t value);   // u32
    void writeDouble(double value);
    void writeBytes(const uint8_t* data, int64_t length);  // raw bytes as they are
    // Integer of `count` bytes (least significant first); nothing for count > 9.
    void _writeInt(int64_t value, int64_t count);

    // Text fields of N bytes: the encoded text and zeros; all zeros when the text needs N
    // bytes or more, cannot be encoded, or is absent.
    void writeString(const std::optional<std::string>& text, int n);         // GB 18030
    void writeUTF8String(const std::optional<std::string>& text, int n);     // UTF-8
    void writeGB2312String(const std::optional<std::string>& text, int n);   // GB 18030

private:
    void writeTextField(const std::optional<std::string>& encoded, int n);
    std::shared_ptr<Vesk3OutputStream> mOS;
};

}  // namespace nuvela
