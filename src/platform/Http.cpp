/*
 * Fetches http and https addresses through libcurl, into memory or into a file, with limits on
 * size, time and redirects. httpGet and httpDownloadToFile each prepare a BodySink and pass it to
 * followWithinOrigin, which calls perform once per hop with the time that is left. curl hands the
 * body to onBody in chunks, and the flags onBody sets in the sink tell perform why a transfer was
 * stopped. Failures come back inside the HttpResponse, and a file reaches its final name only
 * after a complete 2xx answer.
 */
#include "platform/Http.h"

#include "platform/Files.h"

#include "platform/Log.h"
#include "platform/Timing.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nuvela {

namespace {

// curl's global setup has to come before its other calls and is not thread-safe everywhere, so
// threads arriving together wait here for the first one to finish it.
void ensureCurlInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a body goes: memory or an open file. Both stop at the cap.
struct BodySink {
    std::size_t maxBody = 0;
    // Stays at or below maxBody, which keeps the subtraction in onBody from wrapping round.
    std::size_t received = 0;
    bool overCap = false;
    bool writeFailed = false;
    // Set for a body kept in memory; when null, the bytes go to fd.
    std::string* memory = nullptr;
    int fd = -1;

    // Drops what an earlier answer (a followed redirect) put in.
    void restart() {
        received = 0;
        if (memory) memory->clear();
        // Both calls are needed: ftruncate leaves the file offset where it was, and the next write
        // would then leave a gap of zeros at the front.
        if (fd >= 0 && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)) writeFailed = true;
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    // Compared by subtraction because received + bytes could overflow. With a cap of 100 and 90
    // received, a chunk of 10 is taken and one of 11 stops the transfer.
    if (bytes > sink.maxBody - sink.received) {
        sink.overCap = true;
        return 0;  // a short count makes curl abort the transfer
    }
    sink.received += bytes;
    if (sink.memory) {
        sink.memory->append(data, bytes);
    } else if (!writeAllBytes(sink.fd, data, bytes)) {
        sink.writeFailed = true;
        return 0;
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // curl keeps calling this while no data moves, so a cancel is noticed during a silent wait as
    // well.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts
}

HttpResponse transportFailure(std::string why, HttpResponse::Failure failure = HttpResponse::Failure::Other,
                              bool requestSent = false) {
    HttpResponse response;
    response.outcome = HttpResponse::Outcome::TransportFailure;
    response.failure = failure;
    response.requestSent = requestSent;
    response.error = std::move(why);
    return response;
}

// What a failed transfer means for the caller. Once the request went out the server may
// have acted on it, so a timeout or a broken connection then is not "unreachable".
HttpResponse::Failure failureOf(CURLcode rc, bool requestSent, bool cancelled) {
    using Failure = HttpResponse::Failure;
    // Comes first because curl's code for an aborted transfer has no case below and would end up
    // as Cut or Other.
    if (cancelled) return Failure::Cancelled;
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return Failure::Unreachable;
        // The time can run out while still resolving or connecting; the server has then seen
        // nothing.
        case CURLE_OPERATION_TIMEDOUT: return requestSent ? Failure::TimedOut : Failure::Unreachable;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY: return requestSent ? Failure::Cut : Failure::Unreachable;
        // A failed TLS handshake, for example, lands here with no request sent and becomes Other.
        default: return requestSent ? Failure::Cut : Failure::Other;
    }
}

constexpr int kMaxRedirects = 5;

// One request and its answer; a redirect is never followed here. `location` gets the
// absolute address a redirect points to.
HttpResponse perform(const std::string& url, const HttpOptions& options, std::chrono::milliseconds totalTimeout,
                     BodySink& sink, std::string& location) {
    ensureCurlInitialised();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return transportFailure("HTTP client unavailable");
    CURL* c = curl.get();
    // curl keeps its own copy of string options, so these need not outlive the call; the sink and
    // the cancel flag are held by pointer and must last until curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts must not use signals on worker threads
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are vetted by followWithinOrigin
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // the local simulator
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    // curl reads 0 as no time limit, so at least 1 ms is passed.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, totalTimeout.count())));
    // Refuses a body whose announced length is over the cap before it is transferred; one of
    // unannounced length is caught by onBody.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBody));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (options.cancelled) {
        // curl leaves the progress callback uncalled unless this is switched to 0.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.cancelled.get()));
    }

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (rc != CURLE_OK) {
        long requestSize = 0;
        curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestSize);
        // Any request bytes gone out count as sent, even if the request was cut short, because the
        // server may have received them.
        const bool sent = requestSize > 0;
        // curl's own message names the failure, never the URL (which may carry credentials).
        if (sink.overCap || rc == CURLE_FILESIZE_EXCEEDED)
            return transportFailure("body larger than " + std::to_string(options.maxBody) + " bytes",
                                    HttpResponse::Failure::TooLarge, sent);
        // curl reports the short count from onBody as a write error, which failureOf would class
        // as Cut, so the sink's flag is asked first.
        if (sink.writeFailed) return transportFailure("cannot write the downloaded file", HttpResponse::Failure::Other, sent);
        const bool cancelled = rc == CURLE_ABORTED_BY_CALLBACK && options.cancelled && options.cancelled->load();
        return transportFailure(curl_easy_strerror(rc), failureOf(rc, sent, cancelled), sent);
    }
    char* redirect = nullptr;
    // The text belongs to the curl handle and goes with it, so it is copied out here. With
    // following switched off, curl gives the address it would have gone to.
    if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) location = redirect;
    HttpResponse response;
    response.status = status;
    // Only a 2xx answer is the resource itself; an unfollowed redirect is a status error.
    const bool answered = status >= 200 && status < 300;
    response.outcome = answered ? HttpResponse::Outcome::Ok : HttpResponse::Outcome::HttpStatusError;
    return response;
}

// Asks `url`, following redirects that stay at its scheme, host and port. A redirect
// anywhere else ends the exchange without contacting that address: a server must not
// hand the program another host's text (or a trade request's parameters to it).
HttpResponse followWithinOrigin(const std::string& url, const HttpOptions& options, BodySink& sink) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole chain: of 10 s in total, a first hop that took 7 s leaves 3 s
    // for the next.
    const auto deadline = Clock::now() + options.totalTimeout;
    std::string current = url;
    for (int hop = 0;; ++hop) {
        std::string location;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return transportFailure("timed out following redirects", HttpResponse::Failure::TimedOut, true);
        HttpResponse response = perform(current, options, left, sink, location);
        const bool redirect = response.outcome == HttpResponse::Outcome::HttpStatusError && response.status >= 300 &&
                              response.status < 400 && !location.empty();
        if (!redirect || !options.followRedirects) return response;
        // Compared with the address first asked for. Even a move from http to https on the same
        // host counts as another origin.
        if (!sameOrigin(url, location)) {
            nlog("HTTP answer redirects to another scheme, host or port: not followed");
            response.offsiteRedirect = true;
            return response;
        }
        // hop starts at 0, so with a limit of 5 up to six requests are made, and a redirect in the
        // sixth answer ends the exchange.
        if (hop == kMaxRedirects) return transportFailure("too many redirects");
        // onBody stored the redirect's own body too; left there, it would stand in front of the
        // next answer and count towards its cap.
        sink.restart();
        if (sink.writeFailed) return transportFailure("cannot write the downloaded file");
        current = location;
    }
}

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    // Compares the three texts exactly, so originOf has to bring them to one form first.
    bool operator==(const Origin&) const = default;
};

std::optional<std::string> urlPart(CURLU* handle, CURLUPart part, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || !text) return std::nullopt;
    // curl allocated the text, so it is copied and then released with curl_free.
    std::string value(text);
    curl_free(text);
    return value;
}

std::optional<Origin> originOf(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto scheme = urlPart(handle.get(), CURLUPART_SCHEME, 0);
    auto host = urlPart(handle.get(), CURLUPART_HOST, 0);
    // The flag supplies the scheme's own port where the address names none, so an https address
    // without a port equals one with :443.
    auto port = urlPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) return std::nullopt;
    // Scheme and host do not depend on case, so they are compared in lower case.
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    return Origin{lower(*scheme), lower(*host), *port};
}

// The body of an error status that went to the partial file, for the caller to read.
std::string readBack(int fd, std::size_t limit) {
    // The caller passes the count of bytes received, so this buffer stays within the body cap.
    std::string body(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, body.data() + got, limit - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // An end of file or an error keeps what was read so far; the status still reaches the
        // caller with a shorter body.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    body.resize(got);
    return body;
}

// Moves the finished download into place and makes the new entry durable.
bool commitDownload(int fd, const std::string& temp, const std::string& path) {
    // mkostemp creates the file readable by its owner alone, so the mode is widened here. The sync
    // comes before the rename so that the final name does not point at data not yet on disk.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) return false;
    const int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already in place by now, so a folder that cannot be opened or synced does not
    // fail the download.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

HttpOptions HttpOptions::fromTiming() {
    const Timing timing = Timing::current();
    // The cancel flag and the choice about redirects keep their defaults; a caller that needs
    // others sets them afterwards.
    HttpOptions options;
    options.connectTimeout = timing.connectTimeout;
    options.totalTimeout = timing.exchangeDeadline;
    options.maxBody = timing.caps.httpBody;
    return options;
}

HttpResponse httpGet(const std::string& url, const HttpOptions& options) {
    std::string body;
    BodySink sink;
    sink.maxBody = options.maxBody;
    sink.memory = &body;
    HttpResponse response = followWithinOrigin(url, options, sink);
    // After a transport failure the partial body is dropped; the text of an error status is kept
    // for the caller.
    if (response.outcome != HttpResponse::Outcome::TransportFailure) response.body = std::move(body);
    return response;
}

HttpResponse httpDownloadToFile(const std::string& url, const std::string& path, const HttpOptions& options) {
    // Placed in the target's folder because rename cannot move a file between file systems.
    std::string temp = parentOf(path) + "/." + baseNameOf(path) + ".part-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        nlog("httpDownloadToFile: cannot create a file next to %s", path.c_str());
        return transportFailure("cannot create the download file");
    }
    BodySink sink;
    sink.maxBody = options.maxBody;
    sink.fd = fd;
    HttpResponse response = followWithinOrigin(url, options, sink);
    bool committed = false;
    if (response.ok()) {
        committed = commitDownload(fd, temp, path);
        if (!committed) {
            nlog("httpDownloadToFile: cannot store %s", path.c_str());
            // Replaces the whole response, so a file that could not be stored no longer reads as a
            // 2xx answer.
            response = transportFailure("cannot store the downloaded file");
        }
    } else if (response.outcome == HttpResponse::Outcome::HttpStatusError) {
        // restart sets received back to 0 between hops, so it is the length of the last answer,
        // which is all the file holds.
        response.body = readBack(fd, sink.received);
    }
    ::close(fd);
    // Without a commit the rename has not happened, so the partial file is removed and an earlier
    // file at path stays as it was.
    if (!committed) ::unlink(temp.c_str());
    return response;
}

bool sameOrigin(const std::string& first, const std::string& second) {
    ensureCurlInitialised();
    const std::optional<Origin> a = originOf(first);
    const std::optional<Origin> b = originOf(second);
    // An address that cannot be parsed matches nothing, not even itself, so a redirect to one is
    // not followed.
    return a && b && *a == *b;
}

// Works byte by byte, so a two-byte UTF-8 character such as C3 A9 becomes %C3%A9. Slash, & and =
// are encoded as well, which suits a single name or value but would break a whole address.
std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and index kHex before its
        // start.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, gives 2 and then 0, so %20.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace nuvela
