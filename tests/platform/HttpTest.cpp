#include "platform/Http.h"

#include "platform/Files.h"
#include "platform/Timing.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace nuvela {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpResponse::Outcome;
using test::TempDir;

constexpr std::size_t kCap = 4096;

// A local HTTP server on a kernel-chosen port with one route per behaviour under test.
class HttpServer {
public:
    HttpServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("not here", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("server fault", "text/plain");
        });
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kCap, 'e'), "application/octet-stream");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(kCap + 1, 'b'), "application/octet-stream");
        });
        // No Content-Length: the cap must be enforced while the body streams in.
        server_.Get("/bigchunked", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("application/octet-stream", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= 4 * kCap) {
                    sink.done();
                    return true;
                }
                const std::string chunk(1000, 'c');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            for (int i = 0; i < 500 && !releaseSlow_; ++i) std::this_thread::sleep_for(10ms);
            r.set_content("late", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        // A redirect to wherever the test says: "/away?to=<url>".
        server_.Get("/away", [](const httplib::Request& q, httplib::Response& r) {
            r.set_redirect(q.get_param_value("to"));
            r.set_content("moved", "text/plain");
        });
        // Counted before the answer goes out, so a client that has its answer sees the count.
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++requests_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind the test HTTP server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() is ignored until the accept loop runs, so the destructor waits for it.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~HttpServer() {
        releaseSlow_ = true;
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string urlAt(const std::string& host, const std::string& path) const {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int requests() const { return requests_; }

private:
    httplib::Server server_;
    std::atomic<int> requests_{0};
    int port_ = 0;
    std::atomic<bool> releaseSlow_{false};
    std::thread thread_;
};

// A port on which nothing listens (bound but not listening, so nobody else takes it).
class ClosedPort {
public:
    ClosedPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_;
};

// Generous limits so a loaded machine passes; only the cases about timeouts shorten them.
constexpr auto kShortTotal = 150ms;

HttpOptions testOptions(std::chrono::milliseconds totalTimeout = 20s) {
    HttpOptions o;
    o.connectTimeout = 5s;
    o.totalTimeout = totalTimeout;
    o.maxBody = kCap;
    return o;
}

struct GetCase {
    const char* name;
    const char* path;
    Outcome outcome;
    long status;
    std::string body;
    std::chrono::milliseconds totalTimeout = 20s;
    bool followRedirects = true;
};

class HttpGetTest : public ::testing::TestWithParam<GetCase> {
protected:
    HttpServer server_;
};

TEST_P(HttpGetTest, TellsTransportFailuresFromStatusErrors) {
    const auto& c = GetParam();
    const auto started = std::chrono::steady_clock::now();
    HttpOptions options = testOptions(c.totalTimeout);
    options.followRedirects = c.followRedirects;
    const HttpResponse r = httpGet(server_.url(c.path), options);
    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.ok(), c.outcome == Outcome::Ok);
    if (c.outcome == Outcome::TransportFailure) {
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find("127.0.0.1"), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find(c.path), std::string::npos) << r.error;
    }
    if (c.totalTimeout == kShortTotal) {
        EXPECT_GE(std::chrono::steady_clock::now() - started, kShortTotal - 10ms);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGetTest,
    ::testing::Values(GetCase{"Ok", "/ok", Outcome::Ok, 200, "hello"},
                      GetCase{"NotFound", "/missing", Outcome::HttpStatusError, 404, "not here"},
                      GetCase{"ServerError", "/broken", Outcome::HttpStatusError, 500, "server fault"},
                      GetCase{"UnknownRouteIs404", "/nowhere", Outcome::HttpStatusError, 404, ""},
                      GetCase{"BodyExactlyAtCap", "/exact", Outcome::Ok, 200, std::string(kCap, 'e')},
                      GetCase{"BodyOverCapWithLength", "/big", Outcome::TransportFailure, 0, ""},
                      GetCase{"BodyOverCapChunked", "/bigchunked", Outcome::TransportFailure, 0, ""},
                      GetCase{"SlowPastTotalTimeout", "/slow", Outcome::TransportFailure, 0, "", kShortTotal},
                      GetCase{"FollowsRedirect", "/redirect", Outcome::Ok, 200, "hello"},
                      // A redirect that is not followed brought no answer from the address asked.
                      GetCase{"UnfollowedRedirect", "/redirect", Outcome::HttpStatusError, 302, "", 20s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A redirect is followed only while it stays at the scheme, host and port asked: one to
// anywhere else fails without that address ever being contacted.
TEST(HttpRedirectTest, IsFollowedOnlyWithinTheAddressAsked) {
    HttpServer asked;
    HttpServer elsewhere;
    struct Case {
        const char* name;
        std::string target;
        bool followed;
    };
    const std::vector<Case> cases = {
        {"SamePlaceAbsolute", asked.url("/ok"), true},
        {"SamePlaceWithHostInCapitals", asked.urlAt("127.0.0.1", "/ok"), true},
        {"AnotherPort", elsewhere.url("/ok"), false},
        {"AnotherHostName", asked.urlAt("localhost", "/ok"), false},
        {"AnotherScheme", "https://127.0.0.1:" + std::to_string(asked.port()) + "/ok", false},
        {"AnotherSchemeDefaultPort", "ftp://127.0.0.1/ok", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = asked.requests() + elsewhere.requests();
        const HttpResponse r = httpGet(asked.url("/away?to=" + percentEncode(c.target)), testOptions());
        if (c.followed) {
            EXPECT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.body, "hello");
            EXPECT_FALSE(r.offsiteRedirect);
            continue;
        }
        EXPECT_EQ(r.outcome, Outcome::HttpStatusError);
        EXPECT_EQ(r.status, 302);
        EXPECT_TRUE(r.offsiteRedirect);
        EXPECT_NE(r.body, "hello");
        EXPECT_EQ(asked.requests() + elsewhere.requests(), before + 1) << "the other address was asked";
    }
    EXPECT_EQ(elsewhere.requests(), 0);
}

TEST(HttpRedirectTest, DownloadRedirectedToAnotherPortWritesNothing) {
    HttpServer asked;
    HttpServer elsewhere;
    TempDir dir;
    const HttpResponse r =
        httpDownloadToFile(asked.url("/away?to=" + percentEncode(elsewhere.url("/exact"))), dir.file("update.dmg"), testOptions());
    EXPECT_EQ(r.outcome, Outcome::HttpStatusError);
    EXPECT_TRUE(r.offsiteRedirect);
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_EQ(elsewhere.requests(), 0);
}

TEST(HttpRedirectTest, FollowedRedirectKeepsOnlyTheLastBody) {
    HttpServer asked;
    TempDir dir;
    const HttpResponse r =
        httpDownloadToFile(asked.url("/away?to=" + percentEncode(asked.url("/exact"))), dir.file("update.dmg"), testOptions());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(readWholeFile(dir.file("update.dmg")), std::string(kCap, 'e'));
}

TEST(SameOriginTest, ComparesSchemeHostAndPort) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"http://a.example/x", "http://a.example:80/y?z", true},
        {"http://A.Example:8080/", "http://a.example:8080/other", true},
        {"https://a.example/", "https://a.example:443/", true},
        {"http://a.example/", "https://a.example/", false},
        {"http://a.example:8080/", "http://a.example:8081/", false},
        {"http://a.example/", "http://b.example/", false},
        {"http://a.example/", "http://a.example.evil/", false},
        {"http://a.example/", "not a url", false},
    };
    for (const auto& [first, second, same] : cases) EXPECT_EQ(sameOrigin(first, second), same) << first << " " << second;
}

TEST(HttpTest, RefusedConnectionIsTransportFailureWithoutTheUrl) {
    ClosedPort closed;
    const std::string url = "http://trader:s3cret@127.0.0.1:" + std::to_string(closed.port()) + "/login?pw=s3cret";
    const HttpResponse r = httpGet(url, testOptions());
    EXPECT_EQ(r.outcome, Outcome::TransportFailure);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find("127.0.0.1"), std::string::npos) << r.error;
}

TEST(HttpTest, OnlyHttpSchemesAreFetched) {
    TempDir dir;
    ASSERT_TRUE(writeFileAtomically(dir.file("secret"), "local file"));
    const HttpResponse r = httpGet("file://" + dir.file("secret"), testOptions());
    EXPECT_EQ(r.outcome, Outcome::TransportFailure);
    EXPECT_TRUE(r.body.empty());
}

TEST(HttpTest, OptionsFollowTheTimingValues) {
    Timing t;
    t.connectTimeout = 123ms;
    t.exchangeDeadline = 456ms;
    t.caps.httpBody = 789;
    Timing::set(t);
    const HttpOptions o = HttpOptions::fromTiming();
    Timing::reset();
    EXPECT_EQ(o.connectTimeout, 123ms);
    EXPECT_EQ(o.totalTimeout, 456ms);
    EXPECT_EQ(o.maxBody, 789u);
}

class HttpDownloadTest : public ::testing::Test {
protected:
    HttpServer server_;
    TempDir dir_;
    std::string target() const { return dir_.file("update.dmg"); }
};

TEST_F(HttpDownloadTest, SuccessReplacesTheFileAndLeavesNoPart) {
    ASSERT_TRUE(writeFileAtomically(target(), "old image"));
    const HttpResponse r = httpDownloadToFile(server_.url("/exact"), target(), testOptions());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(readWholeFile(target()), std::string(kCap, 'e'));
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"update.dmg"});
}

struct DownloadFailure {
    const char* name;
    const char* path;
    Outcome outcome;
    std::chrono::milliseconds totalTimeout = 20s;
};

class HttpDownloadFailureTest : public HttpDownloadTest, public ::testing::WithParamInterface<DownloadFailure> {};

// Any failure keeps what was there before and leaves no partial file behind.
TEST_P(HttpDownloadFailureTest, KeepsOldFileAndLeavesNothingElse) {
    ASSERT_TRUE(writeFileAtomically(target(), "old image"));
    const HttpResponse r = httpDownloadToFile(server_.url(GetParam().path), target(), testOptions(GetParam().totalTimeout));
    EXPECT_EQ(r.outcome, GetParam().outcome) << r.error;
    EXPECT_EQ(readWholeFile(target()), "old image");
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"update.dmg"});
    if (GetParam().outcome == Outcome::HttpStatusError) {
        EXPECT_EQ(r.body, "not here");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpDownloadFailureTest,
                         ::testing::Values(DownloadFailure{"NotFound", "/missing", Outcome::HttpStatusError},
                                           DownloadFailure{"OverCap", "/bigchunked", Outcome::TransportFailure},
                                           DownloadFailure{"TooSlow", "/slow", Outcome::TransportFailure, kShortTotal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpDownloadTest, MissingTargetFolderIsTransportFailure) {
    const HttpResponse r = httpDownloadToFile(server_.url("/ok"), dir_.file("absent/update.dmg"), testOptions());
    EXPECT_EQ(r.outcome, Outcome::TransportFailure);
    EXPECT_TRUE(dir_.entries().empty());
}

TEST(PercentEncodeTest, EncodesEveryByteButUnreserved) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"azAZ09-._~", "azAZ09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d/e?f#g%", "a%2Bb%3Dc%26d%2Fe%3Ff%23g%25"},
        {"中", "%E4%B8%AD"},
        {std::string("\0\xFF", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(percentEncode(text), encoded);
}

}  // namespace
}  // namespace nuvela
