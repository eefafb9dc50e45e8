// The three environments that host developer tools made outside the game: "DevTools" (the developer tools' own
// scene on the engine's root), "Editor" (the level editor, on a cleared screen sized to the desktop) and
// "TerrainEditor" (the island editor, under "Game", given the saved-state callbacks and the terrain-editor mode).
// This build ships none of the tools: each environment makes the very calls it would make for them, and the tool's
// model is a plain scene that says the tool is not part of the build.
#pragma once

#include <string_view>

#include "game/shell/Environment.h"
#include "game/shell/SerializationManager.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

// The script of a tool's stand-in scene. It takes what the tool would be handed and keeps it, and draws nothing of
// its own beyond its model.
class ToolStandIn : public zun::Script {
public:
    void Setup(SerializationManager saved_state) { saved_state_ = std::move(saved_state); }
    const SerializationManager& GetSavedState() const { return saved_state_; }

private:
    SerializationManager saved_state_;
};

class DevToolsEnvironment : public Environment {
public:
    static constexpr const char* kModelPath = "Tools/DevTools";
    std::string_view GetName() const override { return "DevTools"; }
    void Start() override;
    void Stop() override;

private:
    zun::ObjectPtr tools_;
};

class EditorEnvironment : public Environment {
public:
    static constexpr const char* kPackagePath = "External/Toolbox/Korvel";
    static constexpr const char* kModelPath = "Tools/Korvel";
    static constexpr const char* kScreenCleaner = "ScreenCleaner";
    std::string_view GetName() const override { return "Editor"; }
    void Start() override;
    // The window's size stays as the editor left it.
    void Stop() override;

private:
    zun::ObjectPtr editor_;
};

class TerrainEditorEnvironment : public Environment {
public:
    static constexpr const char* kModelPath = "Tools/TerrainEditor";
    // Sets the terrain-editor mode: deposits keep their dragging, and dragged units turn half transparent.
    TerrainEditorEnvironment();
    std::string_view GetName() const override { return "TerrainEditor"; }
    void Start() override;
    void Stop() override;

private:
    zun::ObjectPtr game_;
};

}  // namespace game
