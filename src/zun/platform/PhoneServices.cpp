/*
 * Provides the phone services on a desktop by keeping analytics reports and notifications in
 * memory and writing the calls to the log. Memory figures come from the text of two /proc files,
 * with the parsing kept apart from the reading so that it can be given any text.
 */
#include "zun/platform/PhoneServices.h"

#include <SDL.h>
#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "zun/core/Format.h"
#include "zun/core/Log.h"

namespace zun {

namespace {

// Reads to the end of the stream instead of asking for a size, which /proc files report as 0. A
// file that cannot be opened gives an empty string, and so figures of 0.
std::string ReadWholeFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number of kB after "Key:" on its own line, in bytes; 0 when absent.
double KilobytesField(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        bool line_start = at == 0 || text[at - 1] == '\n';
        at += key.size();
        // The key counts only at the start of a line and directly before a colon, so a longer name
        // containing it is passed over. The position has already moved past this match, so the
        // search goes forward.
        if (!line_start || at >= text.size() || text[at] != ':') continue;
        ++at;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        double kilobytes = 0;
        // from_chars takes no leading blanks, hence the skip before it, and it stops at the unit:
        // "VmRSS:\t 2048 kB" gives 2048, returned as 2097152 bytes.
        auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), kilobytes);
        return error == std::errc() ? kilobytes * 1024 : 0;
    }
    return 0;
}

// Each pair brings its own leading space, so an empty map adds nothing to the log line. The map
// orders by key: b=2 and a=1 give " a=1 b=2".
std::string FormatParameters(const std::map<std::string, std::string>& parameters) {
    std::string line;
    for (const auto& [key, value] : parameters) line += fmt::format(" {}={}", key, value);
    return line;
}

}  // namespace

MemoryFigures ParseMemoryFigures(std::string_view self_status, std::string_view meminfo) {
    return {.used = KilobytesField(self_status, "VmRSS"), .available = KilobytesField(meminfo, "MemAvailable")};
}

DesktopPhoneServices::DesktopPhoneServices() = default;
DesktopPhoneServices::~DesktopPhoneServices() = default;

void DesktopPhoneServices::AuthenticatePlayer(std::function<void()> on_changed) {
    // A desktop has no store: the player stays signed out, so no change of state is ever reported.
    on_sign_in_changed_ = std::move(on_changed);
    Log("Store sign-in: not available on the desktop");
}

void DesktopPhoneServices::SetCurrentScreen(std::string_view screen, std::string_view screen_class) {
    Log(fmt::format("Analytics screen: {}", screen));
    Report({.kind = AnalyticsReport::Kind::Screen,
            .name = std::string(screen),
            .screen_class = std::string(screen_class)});
}

void DesktopPhoneServices::LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    Log(fmt::format("Analytics event: {}{}", name, FormatParameters(parameters)));
    Report({.kind = AnalyticsReport::Kind::Event, .name = std::string(name), .parameters = parameters});
}

void DesktopPhoneServices::Report(AnalyticsReport report) {
    // Reports are added only here, one at a time, so dropping the single oldest keeps the list
    // within kMaxReports.
    if (reports_.size() >= kMaxReports) reports_.erase(reports_.begin());
    reports_.push_back(std::move(report));
}

void DesktopPhoneServices::ScheduleNotification(Notification notification) {
    Log(fmt::format("Notification kept for {}: {} ({})", FormatNumber(notification.due_time), notification.title,
                    notification.id));
    // Ids are not checked for duplicates: scheduling one id twice holds two entries, and
    // unscheduling it removes both and returns 2. Nothing here removes an entry when its due time
    // passes.
    notifications_.push_back(std::move(notification));
}

std::size_t DesktopPhoneServices::UnscheduleNotification(std::string_view id) {
    auto removed = std::erase_if(notifications_, [id](const Notification& held) { return held.id == id; });
    return static_cast<std::size_t>(removed);
}

void DesktopPhoneServices::UnscheduleAllNotifications() {
    notifications_.clear();
}

void DesktopPhoneServices::ShareText(std::string_view text, std::string_view mime_type, std::string_view title) {
    // The view need not end in a null character, so it is copied into a string for SDL. If the
    // video subsystem is not running or SDL refuses the text, the log line below carries the text
    // itself.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(std::string(text).c_str()) == 0) {
        Log(fmt::format("Shared \"{}\" ({}) on the clipboard", title, mime_type));
        return;
    }
    Log(fmt::format("Shared \"{}\" ({}), with no clipboard: {}", title, mime_type, text));
}

void DesktopPhoneServices::OpenUrl(std::string_view url) {
    Log(fmt::format("Open URL: {}", url));
}

MemoryFigures DesktopPhoneServices::GetMemory() const {
    return ParseMemoryFigures(ReadWholeFile("/proc/self/status"), ReadWholeFile("/proc/meminfo"));
}

}  // namespace zun
