// The toolbox's demo quest, which the developer console opens: a garden with a key in the grass and a locked chest
// seen close up, and a shed behind the gate where an apple goes into a basket. It gives the quest kit what a game
// gives it: the inventory, the tool manager (tools are the models under "Kits/Quest/Tools"), the window that tells
// of a found tool, and sounds.
#pragma once

#include "kits/quest/Quest.h"
#include "kits/quest/QuestScene.h"

namespace kits {

class DemoInventory;

class DemoQuest : public IQuest {
public:
    static constexpr const char* kInventoryModel = "Inventory";
    static constexpr const char* kFoundInfoModel = "Kits/Quest/FoundInfo";

    void Init(zun::Object& object) override;

    void HintRequest() override;
    void PlayAudio(const std::string& path, zun::Object& parent) override;
    void DropTool(bool wrong) override;
    void ShowToolWrongApplyMessage(zun::Object& target) override;
    std::optional<std::string> GetPickedToolName() const override;
    zun::ObjectPtr GetTool(const std::string& name) const override;
    bool HasTool(const std::string& name) const override;
    void AddTool(const std::string& name) override;
    void RemoveTool(const std::string& name) override;
    std::optional<ToolInfo> FindToolInfo(const std::string& name) const override;

    // Shows what was found over the scene until the player taps it.
    void ShowFoundTool(const std::string& name, std::function<void()> on_close);

private:
    DemoInventory* GetInventoryScript() const;
};

// The demo's scenes: they keep the last input event (for the tool shortcut) and show a found tool's window.
class DemoScene : public QuestScene {
public:
    bool OnInputEvent(const zun::InputEvent& event) override;
    // Rings every spot that takes a click now, for a moment; returns how many.
    int RingClickableSpots();
    void FindTool(const std::string& name, Callback on_find_info_close, bool show_find_info,
                  const std::optional<std::string>& audio_path) override;
};

// The garden: the key in the grass, the chest's close-up with its lock, the gate to the shed.
class GardenScene : public DemoScene {
public:
    static constexpr const char* kModelPath = "Kits/Quest/Scenes/Garden";
    void Init(zun::Object& object) override;
};

// The shed: the apple that goes into the basket, the door back to the garden.
class ShedScene : public DemoScene {
public:
    static constexpr const char* kModelPath = "Kits/Quest/Scenes/Shed";
    void Init(zun::Object& object) override;
};

// The developer scene "Test/Quest": opens the demo quest as the console's Load does.
class QuestDemo : public zun::Script {
public:
    void Init(zun::Object& object) override;
};

}  // namespace kits
