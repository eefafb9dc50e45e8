/*
 * Connects the console's commands to the running quest: a registration made at program start
 * installs the adapter, which forwards each command to the quest or logs an error when there is
 * none.
 */
#include "kits/quest/QuestConsole.h"

#include <fmt/format.h>

#include <memory>

#include "kits/quest/Quest.h"
#include "kits/quest/QuestScene.h"
#include "zun/core/Log.h"

namespace kits {

namespace {

// The adapter has no state, so one serves every set of commands for the whole run.
const std::shared_ptr<QuestConsole>& Adapter() {
    static const auto adapter = std::make_shared<QuestConsole>();
    return adapter;
}

// The constant exists for its initializer, which runs the registration before main.
const bool installed = [] {
    toolbox::DeveloperCommands::WhenMade(&QuestConsole::Install);
    return true;
}();

}  // namespace

void QuestConsole::MoveToScene(const std::string& scene_model_path) {
    if (!QuestScene::GetQuest()) return zun::LogError("Console: there is no quest to move to " + scene_model_path);
    // Goes through QuestScene rather than straight to the quest, so the move waits while a save
    // lock is held.
    QuestScene::MoveToScene(scene_model_path);
}

void QuestConsole::OpenZoom(const std::string& zoom_name) {
    IQuest* quest = QuestScene::GetQuest();
    QuestScene* scene = quest ? quest->GetSceneScript() : nullptr;
    if (!scene) return zun::LogError(fmt::format("Console: no quest scene to open the close-up {} in", zoom_name));
    scene->SetZoomVisible(zoom_name, true);
}

void QuestConsole::Install(toolbox::DeveloperCommands& commands) {
    commands.SetQuestScenes(Adapter());
    // The lambda supplies LoadQuest's default argument, so the quest reopens at its recorded
    // scene.
    commands.SetOpener(IQuest::kModelPath, [] { return LoadQuest(); });
}

}  // namespace kits
