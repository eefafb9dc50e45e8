// The base of the script of a point-and-click quest: one object that owns the screen layers, shows one scene at a time
// from its scene model and saves the player's progress (the scene's state, the inventory and the quest's own record)
// into the profile. Saving happens on request, but any step still running can hold a save lock, and nothing is saved
// while one is held; releasing the last lock saves and runs a move to another scene that waited for it.
//
// A game derives its quest from this class and supplies the inventory and the tool operations below; its scenes
// derive from QuestScene. The developer console makes the quest from "Quest/Quest" (see LoadQuest).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "kits/quest/SaveLock.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace kits {

class QuestScene;

// What the game's tool manager knows of a tool: its model ("ApplyCount", default 1) and how many copies the debug
// shortcut adds.
struct ToolInfo {
    zun::ModelPtr model;
    int count = 1;
};

// The script of the inventory object.
class IInventory {
public:
    virtual ~IInventory() = default;
    // Lets go of the picked tool; `wrong` tells a refused application from a plain drop.
    virtual void DropTool(bool wrong) = 0;
    // Makes the tool the picked one at once.
    virtual void PickToolRequest(const std::string& name) = 0;
};

class IQuest : public zun::Script {
public:
    static constexpr const char* kModelPath = "Quest/Quest";
    static constexpr const char* kFadeModelPath = "Gameplays/Scene/Fade";
    // Layers above the scene: a close-up lies just above the scene fade, the interface above both.
    static constexpr int kSceneFadeOrder = 100;
    static constexpr int kHintOrder = 150;
    static constexpr int kGuiOrder = 200;
    static constexpr int kGuiFadeOrder = 300;

    struct Cursors {
        std::string trigger = "Trigger";
        std::string tool_finding = "Tool";
        std::string tool_applying = "ToolTarget";
        std::string zoom_trigger = "Zoom";
        std::string scene_link = "Link";
    };

    IQuest();
    ~IQuest() override;

    // The quest whose Init ran last and that still lives.
    static IQuest* GetCurrent();

    void Init(zun::Object& object) override;
    void OnDestroy() override;
    bool OnInputEvent(const zun::InputEvent& event) override;

    // Shows the scene of `model_path`. With `keep_current_scene_until_new_loaded` the old scene stays attached until
    // the new one exists.
    void MoveToScene(const std::string& model_path, std::function<void()> on_finish = {},
                     bool keep_current_scene_until_new_loaded = false);
    // Saves now, unless saving is not allowed or a save lock is held.
    void SaveRequest();
    // A new save lock. With `bind_release`, the lock's release is handed to it (an event's handler to set).
    SaveLock DelaySaving(std::source_location where = std::source_location::current(),
                         std::function<void(std::function<void()>)> bind_release = {});
    // Freezes the scene while the game shows what a found tool is; returns the operation that ends it. With an
    // `info_close_object`, a press on it runs that operation.
    std::function<void()> ShowToolFindInfo(const std::string& tool_info, std::function<void()> on_find_info_close,
                                           zun::Object* info_close_object);
    void SetHintProgress(double progress);
    void SetSkipProgress(double progress);
    double GetHintProgress() const { return hint_button_progress_; }
    double GetSkipProgress() const { return skip_button_progress_; }

    // A move to another scene that waits for the last save lock.
    void SetDelayedMove(std::string model_path, std::function<void()> on_finish);

    // What the game supplies.
    virtual void HintRequest() {}
    virtual void PlayAudio(const std::string& /*path*/, zun::Object& /*parent*/) {}
    virtual void DropTool(bool /*wrong*/) {}
    virtual void ShowToolWrongApplyMessage(zun::Object& /*target*/) {}
    virtual std::optional<std::string> GetPickedToolName() const { return std::nullopt; }
    virtual zun::ObjectPtr GetTool(const std::string& /*name*/) const { return nullptr; }
    virtual bool HasTool(const std::string& /*name*/) const { return false; }
    virtual void AddTool(const std::string& /*name*/) {}
    virtual void RemoveTool(const std::string& /*name*/) {}
    virtual std::optional<ToolInfo> FindToolInfo(const std::string& /*name*/) const { return std::nullopt; }
    virtual void SetHOPanelVisible(bool /*visible*/) {}
    virtual void SetHintButtonCustomHandler(std::function<void()> /*handler*/) {}

    zun::Object& GetObjectRef() const { return *object_; }
    zun::Object* GetSceneRoot() const { return scene_root_.get(); }
    zun::Object* GetSceneFade() const { return scene_fade_.get(); }
    zun::Object* GetHintRoot() const { return hint_root_.get(); }
    zun::Object* GetGuiRoot() const { return gui_root_.get(); }
    zun::Object* GetGuiFade() const { return gui_fade_.get(); }
    zun::Object* GetScene() const { return scene_.get(); }
    QuestScene* GetSceneScript() const { return scene_script_; }
    zun::Object* GetInventory() const { return inventory_.get(); }
    const Cursors& GetCursors() const { return cursors_; }
    const std::vector<SaveLock>& GetSaveLocks() const { return save_locks_; }
    bool IsSavingAllowed() const { return saving_allowed_; }

protected:
    zun::ObjectPtr inventory_;

private:
    struct DelayedMove {
        std::string model_path;
        std::function<void()> on_finish;
    };
    zun::ObjectPtr MakeLayer(const char* name, int order);
    void ClearScene();
    void OnLockReleased(std::uint64_t id, const std::optional<std::source_location>& taken_at);

    zun::ObjectPtr scene_root_;
    zun::ObjectPtr scene_fade_;
    zun::ObjectPtr hint_root_;
    zun::ObjectPtr gui_root_;
    zun::ObjectPtr gui_fade_;
    zun::ObjectPtr scene_;
    QuestScene* scene_script_ = nullptr;
    Cursors cursors_;
    double hint_button_progress_ = 1;
    double skip_button_progress_ = 0;
    bool saving_allowed_ = true;
    std::vector<SaveLock> save_locks_;
    std::optional<DelayedMove> delayed_move_;
};

// What the developer console's Load calls: makes the quest from "Quest/Quest" under the game's root, as its child
// "Quest", when there is none, and shows `scene_model_path`, else the scene saved as current, else the model's
// "FirstScene". Returns the quest object.
zun::ObjectPtr LoadQuest(std::optional<std::string> scene_model_path = std::nullopt);

}  // namespace kits
