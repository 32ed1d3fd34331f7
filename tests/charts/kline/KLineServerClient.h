#pragma once
// The K-line chart's data half against a real quote server over loopback (the fake one or
// nuvela-sim): the quote client delivers its events on worker threads into a queue that
// the test thread drains, handing them to the chart one at a time as the GUI thread does;
// the chart's history requests go out through the client and are noted.
#include "charts/kline/KLineData.h"
#include "quote/Vesk3Client.h"
#include "quote/Vesk3Event.h"
#include "quote/Vesk3EventListener.h"
#include "quote/messages/TQuoteHisV3.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace nuvela::kline_test {

class EventQueue : public Vesk3EventListener {
public:
    void onEvent(std::shared_ptr<Vesk3Event> event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        arrived_.notify_all();
    }
    std::shared_ptr<Vesk3Event> next(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); })) return nullptr;
        auto event = std::move(events_.front());
        events_.pop_front();
        return event;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::shared_ptr<Vesk3Event>> events_;
};

class ClientSender : public KLineHistorySender {
public:
    explicit ClientSender(std::shared_ptr<Vesk3Client> client) : client_(std::move(client)) {}
    bool sendHistory(int32_t, std::shared_ptr<TQuoteHisV3> request) override {
        asked.emplace_back(request->_beginIndex(), request->_endIndex());
        client_->sendRequest(std::move(request));
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> asked;  // begin, end of every request

private:
    std::shared_ptr<Vesk3Client> client_;
};

// Hands events to the chart until it has no request out; false when one never came.
inline bool settle(KLineData& data, EventQueue& events, std::chrono::milliseconds wait) {
    while (data.busy()) {
        const auto event = events.next(wait);
        if (!event) return false;
        data.onEvent(*event);
    }
    return true;
}

}  // namespace nuvela::kline_test
