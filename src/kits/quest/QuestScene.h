// The base of the scripts of a quest's scenes. On top of the click triggers it gives the building blocks of a
// point-and-click puzzle: close-ups that open over a fade and close by a click on it, objects where a tool is found,
// targets on which a picked tool is applied (a tool may last several applications), objects dragged onto a target, and
// links that move the quest to another scene. Every trigger action runs under a save lock of the quest, and a close-up
// whose last trigger is used closes and removes itself unless its model forbids it.
//
// A scene's own script calls these operations when it starts. The class-level operations reach the current quest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kits/quest/Quest.h"
#include "kits/quest/Scene.h"
#include "toolbox/Helpers.h"
#include "toolbox/VisibilityPolicies.h"
#include "zun/input/InputEvent.h"

namespace kits {

class QuestScene : public Scene {
public:
    using Callback = std::function<void()>;
    using TargetCallback = std::function<void(zun::Object& target)>;
    using AllowPolicy = std::function<bool(zun::Object& target)>;

    static constexpr zun::Vector kZoomPosition{0, -64};
    static constexpr const char* kBackgroundHitArea = "BackgroundSpatialRectangle";

    QuestScene();
    ~QuestScene() override;

    void Init(zun::Object& object) override;
    void OnDestroy() override;
    bool OnInputEvent(const zun::InputEvent& event) override;
    void OnUpdate(double dt) override;
    // Wraps every action in the quest's save lock and the close-up's self-closing.
    void SetTrigger(zun::Object& object, Action action, std::optional<std::string> cursor_name = {}) override;

    void SetZoomVisibilityChangePolicy(std::shared_ptr<toolbox::VisibilityPolicy> policy);
    void SetZoomFadeVisibilityChangePolicy(std::shared_ptr<toolbox::VisibilityPolicy> policy);

    // Registers or replaces a close-up under `name`; with no root, unregisters the registered one. Returns the root.
    zun::Object* SetZoom(const std::string& name, zun::Object* root, zun::Object* trigger);
    void SetZoomVisible(const std::string& name, bool visible, Callback on_finish = {});
    bool IsZoomVisible(const std::string& name) const;
    // A countdown whose last call closes the close-up when open, then detaches and unregisters it.
    std::shared_ptr<toolbox::DelayedFunction> GetZoomDetacher(const std::string& name, int needed_actions_count);

    // A one-shot trigger where the tool `name` is found.
    void SetToolFinding(const std::string& name, zun::Object& trigger, Callback on_find = {},
                        Callback on_find_info_close = {}, bool show_find_info = false,
                        std::optional<std::string> cursor_name = {}, std::optional<std::string> audio_path = {});
    // Targets for the tool `name`; absent entries of the list are skipped.
    void SetToolApplying(const std::string& name, const std::vector<zun::Object*>& target_objects,
                         TargetCallback on_apply = {}, TargetCallback on_click = {}, Callback on_wrong_apply = {},
                         std::optional<std::string> cursor_name = {}, std::optional<std::string> audio_path = {},
                         AllowPolicy allow_policy = {}, bool should_drop_on_proper_applying = false);
    // Makes `object` draggable onto `target_object`.
    void SetObjectDragging(zun::Object& object, zun::Object& target_object, Callback on_pick = {},
                           Callback on_proper_drop = {}, Callback on_wrong_drop = {}, Callback on_landing = {},
                           std::optional<std::string> cursor_name = {});
    // A trigger that moves the quest to another scene; nothing without a trigger.
    void SetSceneLink(const std::string& scene_model_path, zun::Object* trigger,
                      std::optional<std::string> cursor_name = {}, Callback on_finish = {}, Callback on_start = {});

    // Called when a tool has been found, after its trigger went and before its sound plays.
    virtual void FindTool(const std::string& name, Callback on_find_info_close, bool show_find_info,
                          const std::optional<std::string>& audio_path);

    // The registered close-ups' roots, also those that detached themselves.
    std::vector<zun::ObjectPtr> GetZoomRoots() const;
    // Gives every close-up the plain draw order again, so that none refers to the fade.
    void UnlinkZoomsFromFade();
    const std::map<std::string, zun::WeakObject>& GetHintObjects() const { return hint_objects_; }
    const std::map<std::string, std::string>& GetToolTargets() const { return tool_targets_; }
    const std::map<std::string, std::string>& GetObjectsToDrag() const { return objects_to_drag_; }
    bool IsDragging() const { return drag_.has_value(); }

    // ---- Class-level operations: they reach the current quest (see IQuest).
    static IQuest* GetQuest();
    static SaveLock DelaySaving(std::source_location where = std::source_location::current());
    static void SaveRequest();
    // Called from inside a trigger action: waits for the quest's save locks when any is held.
    static void MoveToScene(const std::string& model_path, Callback on_finish = {});
    static zun::Object* GetFade();
    static std::optional<std::string> GetPickedToolName();
    static zun::ObjectPtr GetTool(const std::string& name);
    static bool HasTool(const std::string& name);
    static void AddTool(const std::string& name);
    static void RemoveTool(const std::string& name);
    static void SetHOPanelVisible(bool visible);
    static void SetHintButtonCustomHandler(std::function<void()> handler);

protected:
    // The debug shortcut of tool applying reads it; a subclass that wants the shortcut records it.
    std::optional<zun::InputEvent> last_input_event_;

private:
    struct ZoomEntry {
        zun::ObjectPtr root;
        zun::WeakObject trigger;
        // Held while the close-up is closed, so that its invisible picture takes no clicks.
        zun::SwitchLock closed_input;
    };
    // The locks that a running visibility change holds, released when it ends or is replaced.
    struct PendingChange {
        SaveLock save;
        zun::SwitchLock input;
        // A lock that the caller handed over with the change (a close-up closing itself after its last trigger).
        SaveLock carried;
        std::uint64_t generation = 0;
    };
    struct Drag {
        zun::ObjectPtr object;
        zun::WeakObject target;
        zun::SwitchLock input_lock;
        zun::Vector original_position;
        Callback on_proper_drop;
        Callback on_wrong_drop;
        Callback on_landing;
    };
    struct Applying;

    bool RunAction(zun::Object& trigger, const Action& action);
    std::optional<std::string> FindZoomOf(const zun::Object& object) const;
    int CountTriggersIn(const zun::Object& root) const;
    void SetZoomVisibleCarrying(const std::string& name, bool visible, Callback on_finish, SaveLock carried);
    void CloseAndDetachZoom(const std::string& name, SaveLock lock);
    void FinishZoomChange(const std::string& name, std::uint64_t generation, bool visible, const Callback& on_finish);
    void ReleasePending(std::optional<PendingChange>& pending);
    void SetFade(bool visible);
    void UpdateFadeHandler();
    bool ApplyTool(zun::Object& target, const std::shared_ptr<Applying>& applying);
    bool Drop(const zun::InputEvent& event);
    std::string RelativeName(const zun::Object& object) const;
    // Runs `call` with this scene when its object still lives: for closures kept on other objects.
    std::function<void()> Weakly(std::function<void(QuestScene&)> call) const;

    std::map<std::string, ZoomEntry> zooms_;
    std::map<std::string, zun::WeakObject> hint_objects_;
    zun::Vector zoom_position_ = kZoomPosition;
    std::shared_ptr<toolbox::VisibilityPolicy> zoom_policy_;
    std::shared_ptr<toolbox::VisibilityPolicy> fade_policy_;
    std::set<std::uint64_t> tools_findings_;
    std::map<std::string, std::string> tool_targets_;
    std::map<std::string, Callback> tool_wrong_apply_handlers_;
    std::map<std::string, std::string> objects_to_drag_;
    std::optional<Drag> drag_;
    // Objects flying back after a drop: a pick waits until they have landed.
    std::set<std::uint64_t> landing_;
    std::map<std::uint64_t, std::string> scene_links_;
    std::map<std::string, std::optional<PendingChange>> zoom_changes_;
    std::optional<PendingChange> fade_change_;
    std::uint64_t change_generation_ = 0;
    // Open close-ups, the one opened last at the end: a click on the fade closes that one.
    std::vector<std::string> open_order_;
};

}  // namespace kits
