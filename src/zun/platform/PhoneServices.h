// What a phone's operating system offers the game: the store's player sign-in, analytics reports, local notifications
// that remind the player of a finished construction, sharing a text, opening a web page, which platform this is, and
// how much memory the game uses. The game reaches them through the application; a desktop has no phone platform, so
// its forms keep the notification schedule, put a shared text on the clipboard and only log the rest. Nothing is
// sent anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zun {

enum class Platform { Desktop, Android, IOS };

// The store's record of the signed-in player.
struct StorePlayer {
    std::string player_id;
    std::string alias;
};

// A local notification as the scheduler holds it. The due time is in seconds on the caller's clock; the command data
// comes back to the game when the player opens the notification.
struct Notification {
    std::string id;
    std::string title;
    std::string body;
    double due_time = 0;
    std::string command_data;
    bool operator==(const Notification&) const = default;
};

// One analytics report: a screen ("HomeBase") or an event ("SetGemsBy") with its parameters.
struct AnalyticsReport {
    enum class Kind { Screen, Event };
    Kind kind = Kind::Event;
    std::string name;
    std::string screen_class;  // screens only
    std::map<std::string, std::string> parameters;
};

// Bytes in use by the game and bytes still available to it.
struct MemoryFigures {
    double used = 0;
    double available = 0;
};

class PhoneServices {
public:
    virtual ~PhoneServices() = default;

    virtual Platform GetPlatform() const = 0;
    bool IsPhone() const { return GetPlatform() != Platform::Desktop; }

    // ---- Store sign-in. The handler (replacing any earlier one) runs whenever the sign-in state changes; the store is
    // asked to sign the player in.
    virtual void AuthenticatePlayer(std::function<void()> on_changed) = 0;
    virtual bool IsPlayerAuthenticated() const = 0;
    // Nothing while no player is signed in.
    virtual std::optional<StorePlayer> GetPlayerInfo() const = 0;

    // ---- Analytics
    virtual void SetCurrentScreen(std::string_view screen, std::string_view screen_class = "") = 0;
    virtual void LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {}) = 0;

    // ---- Local notifications, each fired once at its due time.
    virtual void ScheduleNotification(Notification notification) = 0;
    // What the scheduler holds, in the order scheduled.
    virtual std::vector<Notification> ListNotifications() const = 0;
    // Withdraws every notification with this id; gives how many there were.
    virtual std::size_t UnscheduleNotification(std::string_view id) = 0;
    virtual void UnscheduleAllNotifications() = 0;

    // ---- Sharing and the web
    virtual void ShareText(std::string_view text, std::string_view mime_type = "text/plain",
                           std::string_view title = "") = 0;
    virtual void OpenUrl(std::string_view url) = 0;

    // ---- Memory
    virtual MemoryFigures GetMemory() const = 0;
};

// The desktop forms, which also keep what the analytics were told (the game's tests read it).
class DesktopPhoneServices : public PhoneServices {
public:
    DesktopPhoneServices();
    ~DesktopPhoneServices() override;

    Platform GetPlatform() const override { return Platform::Desktop; }

    void AuthenticatePlayer(std::function<void()> on_changed) override;
    bool IsPlayerAuthenticated() const override { return false; }
    std::optional<StorePlayer> GetPlayerInfo() const override { return std::nullopt; }

    void SetCurrentScreen(std::string_view screen, std::string_view screen_class = "") override;
    void LogEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {}) override;
    // The reports so far, oldest first (the latest kMaxReports).
    const std::vector<AnalyticsReport>& GetAnalyticsReports() const { return reports_; }
    static constexpr std::size_t kMaxReports = 1000;

    void ScheduleNotification(Notification notification) override;
    std::vector<Notification> ListNotifications() const override { return notifications_; }
    std::size_t UnscheduleNotification(std::string_view id) override;
    void UnscheduleAllNotifications() override;

    // Puts the text on the clipboard (through SDL's video subsystem when it runs); logs it otherwise.
    void ShareText(std::string_view text, std::string_view mime_type = "text/plain",
                   std::string_view title = "") override;
    void OpenUrl(std::string_view url) override;

    // From /proc: the resident set of this process, and the memory the system reports available.
    MemoryFigures GetMemory() const override;

private:
    void Report(AnalyticsReport report);

    std::function<void()> on_sign_in_changed_;
    std::vector<AnalyticsReport> reports_;
    std::vector<Notification> notifications_;
};

// Reads the two figures from /proc/self/status (VmRSS) and /proc/meminfo (MemAvailable) text; 0 for a missing one.
MemoryFigures ParseMemoryFigures(std::string_view self_status, std::string_view meminfo);

}  // namespace zun
