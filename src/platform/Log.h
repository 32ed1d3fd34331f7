#pragma once
// nlog: one line to stderr in the short formats the code names ("loginError:%d" ...).
// Never pass passwords, Param texts, credentials or trade reply bodies.
#include <functional>
#include <string>

namespace nuvela {

void nlog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture lines: while a sink is installed every line goes to it as well as to
// stderr. The sink is called under a lock, from any thread.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
void clearLogSink();
// Whether lines go to stderr (default true). Fuzz targets turn it off: their parsers log
// every malformed input, and millions of lines would only slow the run.
void setStderrLogging(bool enabled);

}  // namespace nuvela
