/*
 * Joins the console's reset command to the profile and the loaded models, whichever of console and
 * shell comes first. A hook registered at static initialization serves commands made while a shell
 * exists, and Install serves commands that are already there.
 */
#include "game/shell/ProgressReset.h"

#include "game/shell/Shell.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

// The constant exists for the side effect of its initializer. The shell is looked up when the hook
// runs, not when it is registered.
const bool installed = [] {
    toolbox::DeveloperCommands::WhenMade([](toolbox::DeveloperCommands& commands) {
        if (Shell::Exists()) commands.SetProgressReset(Shell::Get().GetProgressReset());
    });
    return true;
}();

}  // namespace

void ProgressReset::ResetProgress() {
    zun::Application& application = zun::GetApplication();
    zun::Profile* profile = application.GetProfile();
    if (!profile) return zun::LogError("Console: there is no profile to reset");
    profile->ResetProgress();
    // Loaded models still carry what was saved: read them again from the shipped content.
    application.GetModelManager().ReloadAll();
    zun::Log("Progress reset");
}

void ProgressReset::Install(const std::shared_ptr<ProgressReset>& reset) {
    if (toolbox::DeveloperCommands* commands = toolbox::DeveloperCommands::Find()) commands->SetProgressReset(reset);
}

}  // namespace game
