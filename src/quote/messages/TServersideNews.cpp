/*
 * Reads one news entry field by field in wire order: 4 + 4 + 241 + 301 makes the 550 bytes.
 */
#include "quote/messages/TServersideNews.h"

#include "quote/wire/Vesk3Reader.h"

namespace nuvela {

void TServersideNews::readStream(Vesk3Reader& reader) {
    mNewsKind = static_cast<int32_t>(reader.readDWord());
    mNewsTime = reader.readDWord();
    mTitle = reader.readUTF8StringCountBytes(kTitleWidth);
    mUrl = reader.readStringCountBytes(kUrlWidth);
}

}  // namespace nuvela
