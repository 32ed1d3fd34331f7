#pragma once
// Synchronous HTTP GET over libcurl, bounded by connect and total timeouts and a body cap.
// A transport failure (refused, timeout, over the cap) is told apart from an HTTP status.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace nuvela {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    std::size_t maxBody = 8u << 20;
    // A redirect is followed only within the address asked (same scheme, host and port);
    // one to anywhere else is never contacted and the exchange fails as an HTTP status
    // error. Off for exchanges whose answer must come from the very URL asked: every
    // redirect is then such an error.
    bool followRedirects = true;
    // Set from another thread to end the transfer early (seen within about a second,
    // also while the server is silent); it then ends as a transport failure.
    std::shared_ptr<const std::atomic<bool>> cancelled;
    static HttpOptions fromTiming();  // connect timeout, exchange deadline, HTTP body cap
};

struct HttpResponse {
    enum class Outcome { Ok, TransportFailure, HttpStatusError };
    // Why a transport failure happened, as far as the caller must tell it apart: whether
    // the server was ever reached, and whether the request may have reached it.
    enum class Failure {
        None,
        Unreachable,  // no connection: refused, unresolved, the connect timed out
        TimedOut,     // connected and asked; no whole answer before the deadline
        Cut,          // connected and asked; the connection ended before a whole answer
        TooLarge,     // the answer is larger than the body cap
        Cancelled,    // ended early through HttpOptions::cancelled
        Other,        // anything else (a local fault, a redirect loop)
    };
    Outcome outcome = Outcome::TransportFailure;
    Failure failure = Failure::None;  // set with Outcome::TransportFailure
    bool requestSent = false;         // the request went out on a connection (it may have arrived)
    long status = 0;         // HTTP status when one arrived
    std::string body;        // the body (also for error statuses)
    std::string error;       // transport error text (never holds the URL)
    bool offsiteRedirect = false;  // the answer was a redirect to another scheme, host or port
    bool ok() const { return outcome == Outcome::Ok; }
};

HttpResponse httpGet(const std::string& url, const HttpOptions& options = HttpOptions::fromTiming());

// Streams the body into `path` through a temporary file in the same folder, renamed on
// success; nothing is left behind on failure.
HttpResponse httpDownloadToFile(const std::string& url, const std::string& path,
                                const HttpOptions& options = HttpOptions::fromTiming());

// True when both URLs name the same scheme, host (letter case aside) and port (a missing
// port counting as the scheme's own). False when either does not parse.
bool sameOrigin(const std::string& first, const std::string& second);

// Percent-encodes every byte but A-Z a-z 0-9 - . _ ~
std::string percentEncode(const std::string& text);

}  // namespace nuvela
