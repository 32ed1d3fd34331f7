#pragma once
// The simulator's HTTP server (cpp-httplib) on 127.0.0.1:
//   GET /update/version     the release date of the newest build ("yyyy-MM-dd"): the
//                           bundle's own AppVersion, so the client finds no update,
//                           unless a newer date was announced
//   GET /update/nuvela.dmg  a stand-in installer image, only while a newer date is announced
//   GET /?id1=<article id>  the text of a news article (UTF-8), 404 for an unknown id
#include "sim/NewsDesk.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace nuvela {

class WebService {
public:
    WebService(const NewsDesk& desk, std::string currentVersion, std::optional<std::string> announcedVersion);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Binds 127.0.0.1 at `port` (0: the kernel chooses) and serves on a thread of its own.
    bool start(int port);
    void stop();  // joins the server's threads
    int port() const { return port_; }

private:
    void installRoutes();

    const NewsDesk& desk_;
    std::string currentVersion_;
    std::optional<std::string> announcedVersion_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace nuvela
