// The shell's side of the developer console's "ResetProgress": the current profile forgets the player's saved models,
// and the models are read again, so that what loads next starts from the shipped content. It lives as long as the
// shell, which hands it to the console; without a shell the command says that it is not there.
#pragma once

#include <memory>

#include "toolbox/console/DeveloperCommands.h"

namespace game {

class ProgressReset : public toolbox::IProgressReset {
public:
    void ResetProgress() override;

    // Hands `reset` to the console's commands when they exist; commands made later ask the shell for it.
    static void Install(const std::shared_ptr<ProgressReset>& reset);
};

}  // namespace game
