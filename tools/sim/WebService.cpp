/*
 * Answers HTTP requests from handlers installed at construction, before any thread listens. start
 * binds the port on the caller's thread and then listens on its own thread, and stop ends both.
 * The handlers run on server threads and read the news desk by reference, so the desk must outlive
 * this object.
 */
#include "sim/WebService.h"

#include <httplib.h>

#include <chrono>

namespace nuvela {

namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

}  // namespace

WebService::WebService(const NewsDesk& desk, std::string currentVersion, std::optional<std::string> announcedVersion)
    : desk_(desk),
      currentVersion_(std::move(currentVersion)),
      announcedVersion_(std::move(announcedVersion)),
      server_(std::make_unique<httplib::Server>()) {
    installRoutes();
}

// The listening thread and the handlers use this object, so they must end before its members are
// destroyed.
WebService::~WebService() { stop(); }

void WebService::installRoutes() {
    server_->Get("/update/version", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(announcedVersion_.value_or(currentVersion_), kText);
    });
    server_->Get("/update/nuvela.dmg", [this](const httplib::Request&, httplib::Response& response) {
        if (!announcedVersion_) {
            response.status = 404;
            return;
        }
        response.set_content("nuvela " + *announcedVersion_ + " (installer stand-in from the local simulator)\n",
                             "application/octet-stream");
    });
    server_->Get("/", [this](const httplib::Request& request, httplib::Response& response) {
        // A request without id1 ends in the same 404 as an unknown article.
        const auto text = request.has_param("id1") ? desk_.article(request.get_param_value("id1")) : std::nullopt;
        if (!text) {
            response.status = 404;
            return;
        }
        response.set_content(*text, kText);
    });
}

bool WebService::start(int port) {
    // Assigning to a std::thread that is still joinable would end the program, so a second start
    // is refused until stop has run.
    if (thread_.joinable()) return false;
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
    } else {
        if (!server_->bind_to_port("127.0.0.1", port)) return false;
        port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is running: wait until it is.
    for (int waited = 0; !server_->is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

void WebService::stop() {
    // Joinable doubles as the started flag, so stop does nothing before a start or when called
    // again, as the destructor may do.
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace nuvela
