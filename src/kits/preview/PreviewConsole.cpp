// The level preview's side of the developer console: "Load" of the demo preview's model opens it on the game's root.
#include "kits/preview/LevelPreview.h"
#include "toolbox/console/DeveloperCommands.h"
#include "zun/scene/Application.h"

namespace kits {

namespace {

const bool installed = [] {
    toolbox::DeveloperCommands::WhenMade([](toolbox::DeveloperCommands& commands) {
        commands.SetOpener(LevelPreview::kDemoModelPath,
                           [] { return OpenLevelPreviewDemo(zun::GetApplication().GetGame()); });
    });
    return true;
}();

}  // namespace

}  // namespace kits
