#pragma once
// A K-line pane for tests: it keeps the bars and the window the way a real pane does and
// writes every call into a log shared by the chart's three panes, so a test sees the order
// in which the chart fed them.
#include "charts/kline/KLinePane.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nuvela::kline_test {

class RecordingPane : public KLinePane {
public:
    RecordingPane(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void clearData() override {
        note("clearData");
        bars_.clear();
        first_ = 0;
    }
    void addData(std::span<const _tKLine> bars) override {
        note("addData" + std::to_string(bars.size()));
        const bool followsNewest = showsNewest();
        bars_.insert(bars_.end(), bars.begin(), bars.end());
        if (followsNewest) first_ = std::max(0, dataNum() - perScreen_);
    }
    void updateLastData(const _tKLine& bar) override {
        note("updateLastData");
        if (!bars_.empty()) bars_.back() = bar;
    }
    void changeLineNum(int32_t step) override {
        note("changeLineNum" + std::to_string(step));
        const bool followsNewest = showsNewest();
        const int32_t last = first_ + perScreen_;
        if (step > 0 && perScreen_ > 12) perScreen_ -= 4;
        if (step < 0 && perScreen_ < std::max(dataNum(), 96)) perScreen_ += 4;
        first_ = std::max(0, (followsNewest ? dataNum() : last) - perScreen_);
    }
    void setFirstIndex(int32_t delta) override {
        note("setFirstIndex" + std::to_string(delta));
        first_ += delta;
    }
    int32_t firstLineIndex() const override { return first_; }
    int32_t dataNum() const override { return static_cast<int32_t>(bars_.size()); }

    const std::vector<_tKLine>& bars() const { return bars_; }
    int32_t perScreen() const { return perScreen_; }
    // The bars in the window, oldest first.
    std::vector<_tKLine> visible() const {
        const auto end = std::min<std::size_t>(bars_.size(), static_cast<std::size_t>(first_ + perScreen_));
        return {bars_.begin() + std::min<std::ptrdiff_t>(first_, static_cast<std::ptrdiff_t>(end)),
                bars_.begin() + static_cast<std::ptrdiff_t>(end)};
    }

private:
    bool showsNewest() const { return bars_.empty() || first_ + perScreen_ >= dataNum(); }
    void note(const std::string& call) { log_.push_back(call + " " + name_); }

    std::string name_;
    std::vector<std::string>& log_;
    std::vector<_tKLine> bars_;
    int32_t first_ = 0;
    int32_t perScreen_ = 96;
};

// The chart's three panes with one log.
struct PaneSet {
    std::vector<std::string> log;
    RecordingPane price{"K", log};
    RecordingPane volume{"V", log};
    RecordingPane indicator{"I", log};
    KLinePanes panes() { return {&price, &volume, &indicator}; }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
};

}  // namespace nuvela::kline_test
