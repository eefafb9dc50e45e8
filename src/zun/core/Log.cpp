#include "zun/core/Log.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <mutex>

namespace zun {

namespace {

void WriteToStandardError(LogLevel level, std::string_view line) {
    std::string text = fmt::format("{}{}\n", level == LogLevel::Error ? "error: " : "", line);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// The profile's writer thread logs too, so the sink is read and replaced under a lock; it is called outside it, so that
// a sink may itself log or replace the sink.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& CurrentSink() {
    static LogSink sink = WriteToStandardError;
    return sink;
}

void Write(LogLevel level, std::string_view line) {
    LogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    sink(level, line);
}

}  // namespace

void Log(std::string_view line) {
    Write(LogLevel::Info, line);
}

void LogError(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Guarded(std::string_view where, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& error) {
        LogError(fmt::format("{}: {}", where, error.what()));
    } catch (...) {
        LogError(fmt::format("{}: unknown exception", where));
    }
}

LogSink SetLogSink(LogSink sink) {
    if (!sink) sink = WriteToStandardError;
    std::lock_guard lock(SinkMutex());
    std::swap(sink, CurrentSink());
    return sink;
}

}  // namespace zun
