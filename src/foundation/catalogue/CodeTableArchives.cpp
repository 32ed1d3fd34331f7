/*
 * Encodes the catalogue into four texts held in memory and writes them to disk as a separate step.
 * Encoding reads the markets, products and counters; writing needs just the stored paths and
 * texts, so the catalogue may change in between. The files are written in the order they were
 * encoded: markets, futures, stocks, then header.
 */
#include "foundation/catalogue/CodeTableArchives.h"

#include "foundation/catalogue/ArchiveEncoder.h"
#include "platform/Files.h"

namespace nuvela {

namespace {

// Room for the text of an archive of this many products (about 330 bytes each), so the
// text is not copied while it grows.
std::size_t expectedBytes(std::size_t products) { return 4096 + products * 400; }

template <class EncodeValue>
CodeTableArchives::File archiveFile(const std::string& dataDirectory, const char* name, const char* rootKey,
                                    std::size_t products, EncodeValue encodeValue) {
    // A fresh encoder serves each archive, so object numbers start again at 1 and a reference
    // never points into another file.
    return {dataDirectory + "/" + name, ArchiveEncoder::archive(rootKey, encodeValue, expectedBytes(products))};
}

}  // namespace

CodeTableArchives CodeTableArchives::encode(const std::string& dataDirectory, const std::vector<MarketPtr>& markets,
                                            const std::vector<ProductPtr>& futures,
                                            const std::vector<ProductPtr>& stocks,
                                            const CodeTableCounters& counters) {
    CodeTableArchives archives;
    // The market archive is sized for both product lists together; 1000 products in all reserve
    // 404096 bytes.
    const std::size_t all = futures.size() + stocks.size();
    archives.files_.push_back(archiveFile(dataDirectory, kMarketsFile, kMarketsKey, all,
                                          [&](ArchiveEncoder& coder) { encodeMarketList(coder, markets); }));
    archives.files_.push_back(archiveFile(dataDirectory, kFuturesFile, kFuturesKey, futures.size(),
                                          [&](ArchiveEncoder& coder) { encodeProductList(coder, futures); }));
    archives.files_.push_back(archiveFile(dataDirectory, kStocksFile, kStocksKey, stocks.size(),
                                          [&](ArchiveEncoder& coder) { encodeProductList(coder, stocks); }));
    archives.files_.push_back(archiveFile(dataDirectory, kHeaderFile, kHeaderKey, 0,
                                          [&](ArchiveEncoder& coder) { counters.encodeWithCoder(coder); }));
    return archives;
}

bool CodeTableArchives::writeAll() const {
    bool ok = true;
    // The write stands before ok in the condition, so a failed file does not keep the later ones
    // from being written.
    for (const auto& file : files_) ok = writeFileAtomically(file.path, file.text) && ok;
    return ok;
}

}  // namespace nuvela
