#include "game/shell/Shell.h"

#include "game/shell/Analytics.h"
#include "game/shell/ProgressReset.h"
#include "game/ui/kit/DeveloperTools.h"
#include "zun/core/Debug.h"

#include <stdexcept>

namespace game {

namespace {
Shell* current_shell = nullptr;
}

Shell::Shell(Settings settings)
    : server_(std::move(settings.web_client)),
      push_notifications_(std::make_unique<PushNotificationManager>()),
      windows_(server_, environments_, std::move(settings.store_page_url)),
      progress_reset_(std::make_shared<ProgressReset>()) {
    zun::Assert(current_shell == nullptr, "one shell at a time");
    current_shell = this;
    ProgressReset::Install(progress_reset_);
    // The screens show their developer edit buttons by this flag; they lie below the shell.
    ui::SetKeepsLocalPlayerAttributes([] { return Exists() && Get().use_local_player_attributes; });
}

Shell::~Shell() {
    environments_.Clear();
    ui::SetKeepsLocalPlayerAttributes({});
    if (current_shell == this) current_shell = nullptr;
}

Shell& Shell::Get() {
    // Without the shell nothing of the game can go on, whatever the debug mode.
    if (!current_shell) throw std::logic_error("there is no shell");
    return *current_shell;
}

bool Shell::Exists() {
    return current_shell != nullptr;
}

void Shell::SetAnalytics(std::unique_ptr<Analytics> analytics) {
    analytics_ = std::move(analytics);
}

}  // namespace game
