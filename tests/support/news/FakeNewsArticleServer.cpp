/*
 * Runs an HTTP server on a thread of its own and answers from a table of scripted articles. The
 * handler records the request, picks its answer, wakes the waiting test and then waits out the
 * delay or the stop. One mutex guards the table, the records, the counter and the stop flag, and
 * one condition variable serves both the handlers and the test's waits.
 */
#include "support/news/FakeNewsArticleServer.h"

#include <httplib.h>

#include <chrono>

namespace nuvela {

FakeNewsArticleServer::FakeNewsArticleServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        ArticleRequest record;
        const std::size_t mark = request.target.find('?');
        record.rawQuery = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
        record.id = request.has_param("id1") ? request.get_param_value("id1") : std::string();
        ArticleAnswer answer{404, {}, Millis(0), false};
        std::unique_lock lock(mutex_);
        requests_.push_back(record);
        // The answer is copied, so a setArticle during the delay does not change a request already
        // under way.
        if (const auto found = articles_.find(record.id); found != articles_.end()) answer = found->second;
        changed_.notify_all();
        // Silent: no answer before stop().
        const auto until = std::chrono::steady_clock::now() + answer.delay;
        // Waiting gives up the mutex, so other requests and the test go on meanwhile. The slices
        // of 10 ms limit how late the end of a delay is noticed.
        while (!stopping_ && (answer.silent || std::chrono::steady_clock::now() < until))
            changed_.wait_for(lock, Millis(10));
        // Counted when the wait is over but before the response is filled in, so the count does
        // not prove that the client has received it.
        ++answered_;
        changed_.notify_all();
        lock.unlock();
        response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        response.set_content(answer.body, "text/plain; charset=utf-8");
    });
}

FakeNewsArticleServer::~FakeNewsArticleServer() { stop(); }

bool FakeNewsArticleServer::start() {
    if (thread_.joinable()) return false;
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The listening starts on the other thread, so this polls for it, at most 5000 rounds of 1 ms.
    for (int waited = 0; !server_->is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

void FakeNewsArticleServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // The flag must be set before the join below, or a silent handler would keep waiting.
        // Nothing clears it again.
        stopping_ = true;
    }
    changed_.notify_all();
    // A second call ends here, which lets the destructor follow an explicit stop().
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

void FakeNewsArticleServer::setArticle(const std::string& id, ArticleAnswer answer) {
    std::lock_guard lock(mutex_);
    articles_[id] = std::move(answer);
}

std::vector<ArticleRequest> FakeNewsArticleServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool FakeNewsArticleServer::waitForRequests(std::size_t count, Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::size_t FakeNewsArticleServer::answered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

bool FakeNewsArticleServer::waitForAnswered(std::size_t count, Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return answered_ >= count; });
}

}  // namespace nuvela
