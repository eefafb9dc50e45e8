#include "game/shell/ToolEnvironments.h"

#include <filesystem>
#include <fstream>

#include "game/shell/StartUp.h"
#include "game/world/components/TerrainEditorMode.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/render/DrawContext.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"

namespace game {

ZUN_SCRIPT(ToolStandIn)

namespace {

// The collector's settings of every developer environment.
constexpr double kCollectorPeriod = 0.0001;
constexpr double kCollectorStep = 10;

void SetUpRun() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
}

zun::Object& Root() {
    return zun::GetApplication().GetScene().GetRoot();
}

// The terrain editor's saves go back into the model's own file among the game's data, not into the profile: what it
// edits are the shipped islands. A model with no file there is saved to the profile as any other.
void SaveModelToItsSource(const zun::Model& model) {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    std::filesystem::path file = std::filesystem::path(models.GetFolders().data) / (model.GetPath() + ".xml");
    if (!zun::IsSafeResourcePath(model.GetPath()) || !std::filesystem::exists(file)) {
        SaveModelToProfile(model);
        return;
    }
    std::ofstream out(file, std::ios::trunc);
    out << model.ToXml();
    if (!out) zun::LogError("The terrain editor cannot write " + model.GetPath());
}

}  // namespace

void DevToolsEnvironment::Start() {
    SetUpRun();
    tools_ = zun::CreateObject(kModelPath);
    if (tools_) tools_->AttachTo(Root());
}

void DevToolsEnvironment::Stop() {
    if (tools_) tools_->Detach();
    tools_.reset();
    RemoveGarbageCollection();
}

void EditorEnvironment::Start() {
    SetUpRun();
    Root().AddComponent<zun::CustomRender>(kScreenCleaner, [](zun::DrawContext& context) {
        if (context.renderer) context.renderer->Clear(zun::Color{0, 0, 0, 0});
    });
    zun::GetApplication().SetVideoMode({.desktop_work_area = true, .vsync = true});
    // The editor's resources would come in their own package; this build has none, so its stand-in comes from the
    // game's data.
    zun::Log(std::string("The editor's package ") + kPackagePath + " is not part of this build");
    editor_ = zun::CreateObject(kModelPath);
    if (editor_) editor_->AttachTo(Root());
}

void EditorEnvironment::Stop() {
    Root().RemoveComponent(kScreenCleaner);
    if (editor_) editor_->Detach();
    editor_.reset();
    RemoveGarbageCollection();
}

TerrainEditorEnvironment::TerrainEditorEnvironment() {
    SetTerrainEditorMode(true);
}

void TerrainEditorEnvironment::Start() {
    SetUpRun();
    game_ = zun::Object::Create("Game");
    game_->AttachTo(Root());
    zun::ObjectPtr editor = zun::CreateObject(kModelPath);
    if (!editor) return;
    editor->AttachTo(*game_);
    if (auto* script = editor->GetScript<ToolStandIn>()) script->Setup(SerializationManager(SaveModelToItsSource));
}

void TerrainEditorEnvironment::Stop() {
    if (game_) game_->Detach();
    game_.reset();
    RemoveGarbageCollection();
}

}  // namespace game
