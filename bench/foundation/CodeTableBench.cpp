// The catalogue at a size well beyond the bundled sample: 20,000 products (12,000 futures
// in six exchanges with night sessions, 8,000 stocks in two), Chinese names and all.
//
//   BM_CodeTableLoadAssemble   the start-up build: market file, both code tables, pinyin,
//                              assembly and lookup indexes (archives deferred)
//   BM_CodeTableEncodeArchives the part of the archive save that reads the catalogue
//   BM_CodeTableSave           encoding and writing the four archives
//   BM_LookupByCodeIndex       the typed lookup of quote records
//   BM_SearchAsTyped           the keyboard search, one search per key press of a trader
//                              typing initials, a stock code and a futures code
//   BM_SearchBundledAsTyped    the same over the catalogue that ships in the bundle
#include "foundation/catalogue/CodeTableV3.h"
#include "platform/Bundle.h"
#include "platform/Gb18030.h"
#include "platform/StringsTable.h"
#include "platform/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace nuvela {
namespace {

// Futures take code indexes 1 to 12000 and stocks 20000 to 27999, so the two ranges stay apart and
// the highest still fits the two bytes record() gives a code index.
constexpr int kFutures = 12000;
constexpr int kStocks = 8000;
constexpr int kFirstStockIndex = 20000;

// futuresTable indexes this list with i % 20 and stockTable the next two with a modulus of 10, so
// changing a list's length means changing its modulus too.
const char* kCommodities[] = {"螺纹钢", "热轧卷板", "铜", "铝", "锌", "镍", "黄金", "白银", "原油", "燃料油",
                              "豆粕", "豆油", "棕榈油", "玉米", "铁矿石", "焦炭", "白糖", "棉花", "甲醇", "玻璃"};
const char* kCompanies[] = {"银行", "证券", "保险", "科技", "电力", "医药", "汽车", "地产", "化工", "食品"};
const char* kPlaces[] = {"上海", "深圳", "北京", "广州", "浙江", "江苏", "四川", "山东", "湖南", "福建"};

struct Exchange {
    int id;
    const char* name;
};
// The ids go into both the XML and the futures records, which must agree. 5 and 6 are left to the
// stock markets in marketXml, and futuresTable relies on there being six entries.
const Exchange kFuturesExchanges[] = {{1, "上海期货交易所"}, {2, "大连商品交易所"}, {3, "郑州商品交易所"},
                                      {4, "中国金融期货交易所"}, {7, "上海国际能源交易中心"}, {8, "广州期货交易所"}};

std::string marketXml() {
    // Indexed by kind - 1: sub-markets 1 to 3 get a night session ahead of the day sessions, and 4
    // trades by day only.
    const char* sessions[] = {R"(<Period start="21:00" stop="01:00"/>)", R"(<Period start="21:00" stop="02:30"/>)",
                              R"(<Period start="21:00" stop="23:00"/>)", ""};
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MarketInfo>\n";
    for (const auto& exchange : kFuturesExchanges) {
        xml += "<Market MarketID=\"" + std::to_string(exchange.id) + "\" MarketName=\"" + exchange.name +
               "\" MarketKind=\"1\" TradeTimeType=\"1\" Timezone=\"东8区\">\n<SubMarketList>";
        for (int kind = 1; kind <= 4; ++kind) {
            xml += "<SubMarket ID=\"" + std::to_string(kind) + "\" Name=\"分组" + std::to_string(kind) + "\"/>";
        }
        xml += "</SubMarketList>\n<SubTradeTimeList type=\"1\">\n";
        for (int kind = 1; kind <= 4; ++kind) {
            xml += "<SubTradeTime SubMarketID=\"" + std::to_string(kind) + "\" Timezone=\"东8区\">" +
                   sessions[kind - 1] +
                   R"(<Period start="09:00" stop="10:15"/><Period start="10:30" stop="11:30"/>)"
                   R"(<Period start="13:30" stop="15:00"/></SubTradeTime>)" "\n";
        }
        xml += "</SubTradeTimeList>\n</Market>\n";
    }
    // Each stock market has one sub-market, 1, the kind every stock record carries, and its
    // sessions are set for the whole market instead of per sub-market.
    for (const auto& [id, name] : {std::pair{5, "上海证券交易所"}, std::pair{6, "深圳证券交易所"}}) {
        xml += "<Market MarketID=\"" + std::to_string(id) + "\" MarketName=\"" + name +
               "\" TradeTimeType=\"0\" Timezone=\"东8区\"><SubMarketList><SubMarket ID=\"1\" Name=\"A股\"/>"
               "</SubMarketList><TradeTime><Period start=\"09:30\" stop=\"11:30\"/>"
               "<Period start=\"13:00\" stop=\"15:00\"/></TradeTime></Market>\n";
    }
    return xml + "</MarketInfo>\n";
}

// Writes the low byte first and drops whatever lies above the given width: 20000 (0x4E20) in two
// bytes becomes 0x20, 0x4E. The width may be at most 4, as a shift by 32 would be undefined.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A text field is exactly 32 bytes of GB18030, padded with zeros or cut. A name that can't be
// converted becomes 32 zero bytes, so the fields after it keep their offsets. The longest text
// made here takes 18 bytes.
void putText(std::string& out, const std::string& utf8) {
    std::string field = utf8ToGb18030(utf8).value_or(std::string());
    field.resize(32, '\0');
    out += field;
}

// Fields follow each other without separators or padding, so their order and widths are the
// format: 2 + 2 + 1 + 3 * 32 + 3 = 104 bytes a record.
std::string record(uint32_t codeIndex, uint32_t market, uint32_t kind, const std::string& name,
                   const std::string& alias, const std::string& alias2, uint32_t dot) {
    std::string out;
    putLittleEndian(out, codeIndex, 2);
    putLittleEndian(out, market, 2);
    putLittleEndian(out, kind, 1);
    putText(out, name);
    putText(out, alias);
    putText(out, alias2);
    putLittleEndian(out, dot, 1);
    putLittleEndian(out, 1, 1);
    putLittleEndian(out, 0, 1);
    return out;
}

std::string codeTable(const std::vector<std::string>& records) {
    std::string out;
    putLittleEndian(out, 20250102, 4);
    // The count has two bytes, so a table can declare at most 65535 records. With this 6-byte
    // header the 12,000 futures come to 6 + 12000 * 104 = 1,248,006 bytes.
    putLittleEndian(out, static_cast<uint32_t>(records.size()), 2);
    for (const auto& r : records) out += r;
    return out;
}

std::string futuresTable() {
    std::vector<std::string> records;
    for (int i = 0; i < kFutures; ++i) {
        // The running number keeps names unique although the first part repeats every 12. For i =
        // 13 this is "2502-13", and the record gets code index 14, market 2, kind 2 and the name
        // 玉米2502-13.
        const std::string month = std::to_string(2501 + (i % 12)) + "-" + std::to_string(i);
        const auto& exchange = kFuturesExchanges[i % 6];
        const char* commodity = kCommodities[i % 20];
        // i % 6 and i % 4 are both even or both odd, so one exchange holds only two of the four
        // kinds: the first has kinds 1 and 3, the second 2 and 4.
        records.push_back(record(static_cast<uint32_t>(i + 1), static_cast<uint32_t>(exchange.id),
                                 static_cast<uint32_t>(1 + i % 4), commodity + month, "f" + month,
                                 "Future " + month, static_cast<uint32_t>(i % 3)));
    }
    return codeTable(records);
}

std::string stockTable() {
    std::vector<std::string> records;
    for (int i = 0; i < kStocks; ++i) {
        const std::string code = std::to_string(600000 + i);
        // All three parts depend on i % 100 alone, so each of the 100 names is shared by 80 stocks
        // and only the code tells them apart. For i = 123 the name is 广州保险23 and the code 600123.
        const std::string name = std::string(kPlaces[i % 10]) + kCompanies[(i / 10) % 10] + std::to_string(i % 100);
        records.push_back(record(static_cast<uint32_t>(kFirstStockIndex + i), i % 2 == 0 ? 5u : 6u, 1, name, code,
                                 "Company " + code, 2));
    }
    return codeTable(records);
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are handed to the
    // system before the caller goes on. Writing a std::string keeps the zero bytes of the padded
    // fields.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A bundle, a home and a data directory of their own, made once per process.
struct BenchEnvironment {
    BenchEnvironment() {
        // The process id keeps benchmark runs going on at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() / ("nuvela-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "bundle");
        std::filesystem::create_directories(root / "data");
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        // Must follow the two setenv calls, so that the settings are read with the benchmark's own
        // home in place.
        UserDefaults::getInstance().reload();
        writeFile(root / "bundle" / "InfoPlist.strings", "\"marInfoName\" = \"MarketInfo\";\n\"language\" = \"Hans\";\n");
        writeFile(root / "bundle" / "MarketInfo.xml", marketXml());
        writeFile(root / "bundle" / "FutureTable.dat", futuresTable());
        writeFile(root / "bundle" / "StockTable.dat", stockTable());
        Bundle::setResourceDirectory(root / "bundle");
        // Comes last, once InfoPlist.strings is written and the resource directory points at it.
        StringsTable::reload();
    }
    ~BenchEnvironment() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string dataDirectory() const { return root / "data"; }

    std::filesystem::path root;
};

BenchEnvironment& environment() {
    // Built on the first call and destroyed at normal exit, so the files outlast every benchmark
    // that uses them.
    static BenchEnvironment instance;
    return instance;
}

std::unique_ptr<CodeTableV3> loadedCatalogue() {
    // Calling environment() for the argument ensures the bundle is written and selected before the
    // table is constructed.
    auto table = std::make_unique<CodeTableV3>(environment().dataDirectory());
    table->setArchivesDeferred(true);
    table->load();
    return table;
}

void BM_CodeTableLoadAssemble(benchmark::State& state) {
    loadedCatalogue();  // the first use copies the bundle files into the data directory
    std::size_t products = 0;
    for (auto _ : state) {
        // The table is destroyed at the end of each pass, so freeing the catalogue is part of the
        // measured time.
        auto table = loadedCatalogue();
        products = table->productCodeArray().size();
        benchmark::DoNotOptimize(table.get());
    }
    state.counters["products"] = static_cast<double>(products);
}
BENCHMARK(BM_CodeTableLoadAssemble)->Unit(benchmark::kMillisecond);

void BM_CodeTableEncodeArchives(benchmark::State& state) {
    auto table = loadedCatalogue();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const CodeTableArchives archives = table->encodeArchives();
        // Reset each pass, so the counter shows the size of one set of archives and not the sum
        // over all iterations.
        bytes = 0;
        for (const auto& file : archives.files()) bytes += file.text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["archive_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CodeTableEncodeArchives)->Unit(benchmark::kMillisecond);

void BM_CodeTableSave(benchmark::State& state) {
    auto table = loadedCatalogue();
    for (auto _ : state) table->save();
}
BENCHMARK(BM_CodeTableSave)->Unit(benchmark::kMillisecond);

void BM_LookupByCodeIndex(benchmark::State& state) {
    auto table = loadedCatalogue();
    // Quote records name their products in no particular order.
    std::vector<std::pair<int32_t, int32_t>> keys;
    // The indexes must repeat those given in futuresTable and stockTable. ProductCodeV3::kFutures
    // is the product type, while the plain kFutures is the count.
    for (int i = 0; i < kFutures; ++i) keys.emplace_back(ProductCodeV3::kFutures, i + 1);
    for (int i = 0; i < kStocks; ++i) keys.emplace_back(ProductCodeV3::kStocks, kFirstStockIndex + i);
    // The fixed seed repeats the same order from run to run, which keeps timings comparable.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    for (auto _ : state) {
        for (const auto& [type, codeIndex] : keys) {
            benchmark::DoNotOptimize(table->getProductCodeV3ByTypedCodeIndex(type, codeIndex));
        }
    }
    // One iteration looks up all 20,000 keys, so the reported time is for the whole pass and the
    // item rate is per lookup.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_LookupByCodeIndex);

// Every key press searches the whole catalogue again with the text typed so far.
const char* kKeyPresses[] = {"z", "zs", "zsy", "zsyh", "s", "sh", "shy", "shyh", "6",   "60",
                             "600", "6000", "60003", "c",  "cq", "cu",  "cu2",  "y",  "yh"};

// One iteration is all 19 key presses, so the time covers the whole sequence, freeing each result
// included, and the item rate counts single searches.
void searchAsTyped(benchmark::State& state, const CodeTableV3& table) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const char* text : kKeyPresses) {
            const std::vector<ProductPtr> products = table.searchProduct(text);
            found += products.size();
            benchmark::DoNotOptimize(products.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kKeyPresses)));
    state.counters["products"] = static_cast<double>(table.productCodeArray().size());
    state.counters["found"] = static_cast<double>(found);  // over all key presses
}

// The temporary catalogue lives until the end of the full expression, so the reference stays valid
// throughout the call.
void BM_SearchAsTyped(benchmark::State& state) { searchAsTyped(state, *loadedCatalogue()); }
BENCHMARK(BM_SearchAsTyped)->Unit(benchmark::kMicrosecond);

// The catalogue of the bundle beside the program, in a data directory of its own; the
// benchmark's own bundle is put back afterwards.
std::unique_ptr<CodeTableV3> bundledCatalogue() {
    // Must come first: constructing the environment selects the benchmark's bundle, which would
    // undo the switch below if it happened later.
    const BenchEnvironment& bench = environment();
    // A first load copies bundle files into the data directory, so sharing the one used by
    // loadedCatalogue would mix the two catalogues.
    const std::filesystem::path data = bench.root / "bundled-data";
    std::filesystem::create_directories(data);
    Bundle::setResourceDirectory({});
    StringsTable::reload();
    auto table = std::make_unique<CodeTableV3>(data);
    table->setArchivesDeferred(true);
    table->load();
    // Put back only after load() has finished with the other bundle, and before returning, so that
    // later loadedCatalogue calls find the generated one.
    Bundle::setResourceDirectory(bench.root / "bundle");
    StringsTable::reload();
    return table;
}

void BM_SearchBundledAsTyped(benchmark::State& state) {
    const auto table = bundledCatalogue();
    // Checked before the timing loop, since searching an empty catalogue would give a time that
    // looks like a real result.
    if (table->productCodeArray().empty()) {
        state.SkipWithError("no bundled code table beside the program");
        return;
    }
    searchAsTyped(state, *table);
}
BENCHMARK(BM_SearchBundledAsTyped)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuvela
