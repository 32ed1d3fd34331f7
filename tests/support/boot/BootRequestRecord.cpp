/*
 * Reads a boot request field by field in wire order, keeping some values and reading past the
 * rest. Each read starts where the last one ended, so the discarded reads must stay: together they
 * cover 8 + 8 + 80 + 1 + 8 + 1 + 2 + 2 + 8 + 51 = 169 bytes.
 */
#include "support/boot/BootRequestRecord.h"

#include "quote/wire/Vesk3Reader.h"
#include "quote/wire/Vesk3StreamBuffer.h"

namespace nuvela {

BootRequestRecord BootRequestRecord::decode(Bytes bytes) {
    BootRequestRecord record;
    record.complete = bytes.size() == kSize;
    Vesk3Reader reader(Vesk3StreamBuffer::inputBufferWithData(bytes));
    record.magic = static_cast<uint16_t>(reader.readWord());
    reader.readWord();
    record.totalLength = reader.readDWord();
    reader.readWord();   // user block id
    reader.readWord();
    reader.readDWord();  // its length
    record.user = reader.readStringCountBytes(20);
    record.password = reader.readStringCountBytes(20);
    record.company = reader.readStringCountBytes(20);
    record.group = reader.readStringCountBytes(20);
    reader.readByte();
    reader.readWord();  // client block id
    reader.readWord();
    reader.readDWord();
    reader.readByte();
    reader.readWord();
    record.date = static_cast<uint16_t>(reader.readWord());
    reader.readWord();  // machine block id
    reader.readWord();
    reader.readDWord();
    record.macDigest = reader.readStringCountBytes(51);
    // Moved last, because the size check and the reader setup above still use the bytes.
    record.bytes = std::move(bytes);
    return record;
}

}  // namespace nuvela
