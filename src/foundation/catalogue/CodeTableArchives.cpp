#include "foundation/catalogue/CodeTableArchives.h"

#include "foundation/catalogue/ArchiveEncoder.h"
#include "platform/Files.h"

namespace nuvela {

namespace {

template <class EncodeValue>
CodeTableArchives::File archiveFile(const std::string& dataDirectory, const char* name, const char* rootKey,
                                    EncodeValue encodeValue) {
    ArchiveEncoder coder;
    encodeValue(coder);
    return {dataDirectory + "/" + name, ArchiveEncoder::wrapRoot(rootKey, coder.text())};
}

}  // namespace

CodeTableArchives CodeTableArchives::encode(const std::string& dataDirectory, const std::vector<MarketPtr>& markets,
                                            const std::vector<ProductPtr>& futures,
                                            const std::vector<ProductPtr>& stocks,
                                            const CodeTableCounters& counters) {
    CodeTableArchives archives;
    archives.files_.push_back(archiveFile(dataDirectory, kMarketsFile, kMarketsKey,
                                          [&](ArchiveEncoder& coder) { encodeMarketList(coder, markets); }));
    archives.files_.push_back(archiveFile(dataDirectory, kFuturesFile, kFuturesKey,
                                          [&](ArchiveEncoder& coder) { encodeProductList(coder, futures); }));
    archives.files_.push_back(archiveFile(dataDirectory, kStocksFile, kStocksKey,
                                          [&](ArchiveEncoder& coder) { encodeProductList(coder, stocks); }));
    archives.files_.push_back(archiveFile(dataDirectory, kHeaderFile, kHeaderKey,
                                          [&](ArchiveEncoder& coder) { counters.encodeWithCoder(coder); }));
    return archives;
}

bool CodeTableArchives::writeAll() const {
    bool ok = true;
    for (const auto& file : files_) ok = writeFileAtomically(file.path, file.text) && ok;
    return ok;
}

}  // namespace nuvela
