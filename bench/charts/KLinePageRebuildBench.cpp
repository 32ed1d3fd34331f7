// A history page landing on the K-line chart.
//   BM_KLinePageRebuild: a store of 9,800 one-minute bars shown as 15-minute bars gets the
//     older page of its first 200 bars (10,000 in all). Timed: taking the page into the
//     store, composing the whole store to 15 minutes, feeding the price, volume and
//     indicator panes (bench panes that copy the bars as a real pane does) and computing
//     KDJ (9, 3, 3) over them. Reading the answer off the wire is not timed. One chart
//     serves every iteration, so its store keeps the capacity a paging has grown.
#include "charts/kline/KLineData.h"
#include "indicators/compute/IndexKDJCompute.h"
#include "KLineTestSeries.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace nuvela {
namespace {

using kline_test::answerFrom;
using kline_test::series;
using kline_test::wire;

// Keeps a copy of the bars as the indicators read them; the window never leaves the
// oldest bars, so the chart asks every older page at once.
class BenchPane : public KLinePane {
public:
    explicit BenchPane(bool computesKdj) : computesKdj_(computesKdj) {}
    void clearData() override { bars_.clear(); }
    void addData(std::span<const _tKLine> bars) override {
        for (const _tKLine& bar : bars) {
            bars_.push_back(IndicatorBar{bar.time, bar.openPrice, bar.highPrice, bar.lowPrice, bar.closePrice,
                                         bar.holdVol, bar.acceptVol, bar.acceptMoney, bar.avPrice});
        }
        if (computesKdj_) kdj_.calcuIndexValue(bars_);
    }
    void updateLastData(const _tKLine&) override {}
    void changeLineNum(int32_t) override {}
    void setFirstIndex(int32_t) override {}
    int32_t firstLineIndex() const override { return 0; }
    int32_t dataNum() const override { return static_cast<int32_t>(bars_.size()); }
    const IndexKDJCompute& kdj() const { return kdj_; }

private:
    bool computesKdj_;
    std::vector<IndicatorBar> bars_;
    IndexKDJCompute kdj_;
};

class Sender : public KLineHistorySender {
public:
    bool sendHistory(int32_t, std::shared_ptr<TQuoteHisV3> request) override {
        last = std::move(request);
        return true;
    }
    std::shared_ptr<TQuoteHisV3> last;
};

void BM_KLinePageRebuild(benchmark::State& state) {
    const auto all = series(10000, wire(2026, 1, 5, 9, 0), 60);
    const KLinePeriod fifteenMinutes{2, 15, 16};  // one-minute bars in 900-s buckets
    Sender sender;
    BenchPane price(false), volume(false), indicator(true);
    KLineData data(sender);
    data.setPanes({&price, &volume, &indicator});
    for (auto _ : state) {
        state.PauseTiming();
        data.periodChanged(fifteenMinutes, KLineProduct{7, 0, SessionLayout()});
        // Every page but the oldest, untimed.
        while (data.busy() && sender.last->_beginIndex() != 0) {
            const auto page = sender.last;
            answerFrom(*page, all);
            data.onHistoryReply(*page);
        }
        const auto oldest = sender.last;
        answerFrom(*oldest, all);
        state.ResumeTiming();
        data.onHistoryReply(*oldest);
        benchmark::DoNotOptimize(indicator.kdj().series(0).dataCount());
    }
    state.counters["base_bars"] = static_cast<double>(data.baseBars().size());
    state.counters["bars"] = static_cast<double>(data.bars().size());
}
BENCHMARK(BM_KLinePageRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nuvela
