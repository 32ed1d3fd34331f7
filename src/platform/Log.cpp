/*
 * Formats a printf-style message into one line and hands it to stderr and to an optional sink,
 * with both settings guarded by one process-wide mutex.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace nuvela {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    bool toStderr = true;
};

LogState& logState() {
    static LogState* s = new LogState;  // usable from threads that outlive static destruction
    return *s;
}

std::string formatLine(const char* format, va_list args) {
    // The first pass only measures. It reads a copy because vsnprintf uses up its va_list and the
    // second pass needs args intact.
    va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

void nlog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);

    LogState& s = logState();
    // One lock for stderr and the sink, so lines from several threads never interleave.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    // The mutex is not recursive and is still held here, so a sink must not call nlog or the
    // setters.
    if (s.sink) s.sink(line);
}

void setLogSink(LogSink sink) {
    LogState& s = logState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Because the swap takes the lock, no call into the old sink is still running once this
    // returns.
    s.sink = std::move(sink);
}

void clearLogSink() { setLogSink(nullptr); }

void setStderrLogging(bool enabled) {
    LogState& s = logState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace nuvela
