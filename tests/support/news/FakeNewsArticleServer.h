#pragma once
// A scripted news-article server over HTTP (cpp-httplib) on 127.0.0.1 at a kernel-chosen
// port. It serves GET "/?id1=<article id>" from a table of answers by id: a status, a
// body (any bytes), a redirect, a delay before answering, or silence (no answer before stop()). An
// unknown id is a 404. Every request is recorded with its query as it came over the wire
// and the decoded id.
//
//   FakeNewsArticleServer server;
//   server.setArticle("20261207-03", {200, "正文"});
//   ASSERT_TRUE(server.start());
//   ... GET http://127.0.0.1:<server.port()>/?id1=20261207-03 ...
#include "platform/Timing.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace nuvela {

struct ArticleAnswer {
    int status = 200;
    std::string body;
    Millis delay{0};
    bool silent = false;
    std::string location{};  // when set, sent as the Location header (with a 3xx status)
};

struct ArticleRequest {
    std::string rawQuery;  // as sent
    std::string id;        // the id1 value, decoded
};

class FakeNewsArticleServer {
public:
    FakeNewsArticleServer();
    ~FakeNewsArticleServer();  // stop()
    FakeNewsArticleServer(const FakeNewsArticleServer&) = delete;
    FakeNewsArticleServer& operator=(const FakeNewsArticleServer&) = delete;

    bool start();
    void stop();  // wakes silent answers, joins the server
    int port() const { return port_; }

    void setArticle(const std::string& id, ArticleAnswer answer);
    std::vector<ArticleRequest> requests() const;
    bool waitForRequests(std::size_t count, Millis timeout = Millis(5000)) const;
    // Requests answered so far (a silent one counts once stop() has ended it).
    std::size_t answered() const;
    bool waitForAnswered(std::size_t count, Millis timeout = Millis(5000)) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, ArticleAnswer> articles_;
    std::vector<ArticleRequest> requests_;
    std::size_t answered_ = 0;
};

}  // namespace nuvela
