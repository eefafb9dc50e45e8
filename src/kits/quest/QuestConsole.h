// The quest kit's side of the developer console: "MoveToScene" moves the running quest to a scene model, "OpenZoom"
// opens a close-up of its current scene, and "Load Quest/Quest" opens the quest as the game would, showing its
// scene. The kit hands it to the console whenever the console exists; nothing has to ask for it.
#pragma once

#include <string>

#include "toolbox/console/DeveloperCommands.h"

namespace kits {

class QuestConsole : public toolbox::IQuestScenes {
public:
    void MoveToScene(const std::string& scene_model_path) override;
    void OpenZoom(const std::string& zoom_name) override;

    // Fills the commands' quest side and their opener of "Quest/Quest".
    static void Install(toolbox::DeveloperCommands& commands);
};

}  // namespace kits
