// The engine's log. Milestones go to Log, faults to LogError. A sink can watch every line (the test driver fails a run
// on an error and looks lines up); the default sink writes to standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zun {

enum class LogLevel { Info, Error };

void Log(std::string_view line);
void LogError(std::string_view line);

// Runs `body`, logging any exception with `where` in front of its text. Every engine callback goes through it.
void Guarded(std::string_view where, const std::function<void()>& body);

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink and returns the previous one. An empty sink restores the default.
LogSink SetLogSink(LogSink sink);

}  // namespace zun
