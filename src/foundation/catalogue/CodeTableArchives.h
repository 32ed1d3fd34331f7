#pragma once
// The four archives of the assembled catalogue, written into the data directory after
// every assembly and never read back by the program:
//
//   "Nuvela_CodeTableV3.dat"         root "kCodeTableV3Key"        the markets with all they hold
//   "Nuvela_CodeTableV3_Future.dat"  root "kCodeTableV3KeyFuture"  the futures products
//   "Nuvela_CodeTableV3_Stock.dat"   root "kCodeTableV3KeyStock"   the stock products
//   "Nuvela_CodeTableV3_Header.dat"  root "kCodeTableV3HeaderKey"  the versions and counts
//
// Encoding reads the catalogue and must run where the catalogue lives (the GUI thread);
// the encoded archives own their text, so writeAll() may then run on any thread.
#include "foundation/catalogue/CodeTableCounters.h"
#include "foundation/catalogue/MarketV3.h"

#include <string>
#include <vector>

namespace nuvela {

class CodeTableArchives {
public:
    struct File {
        std::string path;
        std::string text;  // the whole archive file
    };

    static constexpr const char* kMarketsFile = "Nuvela_CodeTableV3.dat";
    static constexpr const char* kMarketsKey = "kCodeTableV3Key";
    static constexpr const char* kFuturesFile = "Nuvela_CodeTableV3_Future.dat";
    static constexpr const char* kFuturesKey = "kCodeTableV3KeyFuture";
    static constexpr const char* kStocksFile = "Nuvela_CodeTableV3_Stock.dat";
    static constexpr const char* kStocksKey = "kCodeTableV3KeyStock";
    static constexpr const char* kHeaderFile = "Nuvela_CodeTableV3_Header.dat";
    static constexpr const char* kHeaderKey = "kCodeTableV3HeaderKey";

    CodeTableArchives() = default;
    static CodeTableArchives encode(const std::string& dataDirectory, const std::vector<MarketPtr>& markets,
                                    const std::vector<ProductPtr>& futures, const std::vector<ProductPtr>& stocks,
                                    const CodeTableCounters& counters);

    // Writes each file atomically; false when any write failed (each failure is logged).
    bool writeAll() const;
    const std::vector<File>& files() const { return files_; }
    bool empty() const { return files_.empty(); }

private:
    std::vector<File> files_;
};

}  // namespace nuvela
