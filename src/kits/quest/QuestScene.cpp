/*
 * Turns presses on a scene's objects into quest steps: opening close-ups, finding and applying
 * tools, dragging objects and moving to other scenes. The set-up methods register trigger actions,
 * and RunAction wraps each in a save lock and closes a close-up whose last trigger has been used
 * up. A close-up's change runs from SetZoomVisible through the visibility policy to
 * FinishZoomChange, and its locks sit in zoom_changes_ meanwhile. Callbacks that may come after
 * the scene has died go through Weakly, which drops them. The static operations at the end forward
 * to the current quest and do nothing, or return an empty value, without one.
 */
#include "kits/quest/QuestScene.h"

#include <fmt/format.h>

#include "kits/quest/ObjectState.h"
#include "kits/quest/QuestSettings.h"
#include "kits/quest/Zoom.h"
#include "toolbox/Assertions.h"
#include "zun/data/Model.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"

namespace kits {

namespace {

constexpr const char* kInventoryModel = "Inventory";
constexpr double kToolRemovalDelay = 0.1;
constexpr double kFlyBackTime = 0.3;

// IInventory is not derived from Script, so the dynamic_cast crosses from the script to the
// interface. Null means no quest, no inventory, or an inventory whose script does not implement
// it.
IInventory* GetInventoryScript() {
    IQuest* quest = IQuest::GetCurrent();
    zun::Object* inventory = quest ? quest->GetInventory() : nullptr;
    return inventory ? dynamic_cast<IInventory*>(inventory->GetScript()) : nullptr;
}

// The action owns copies of the locks, so they outlive the scene that took them. It is put on the
// quest's object because the scene's own actions would go with the scene.
void ReleaseLater(std::vector<SaveLock> locks) {
    IQuest* quest = IQuest::GetCurrent();
    if (!quest || locks.empty()) return;
    quest->GetObjectRef().AddAction(0, [locks]() mutable {
        for (SaveLock& lock : locks) lock.Release();
    });
}

}  // namespace

// One record is shared by the triggers of all targets given to a single SetToolApplying call, so
// `applied` counts across them: with three targets it reaches target_count on the third success.
struct QuestScene::Applying {
    std::string tool;
    int target_count = 0;
    int applied = 0;
    TargetCallback on_apply;
    TargetCallback on_click;
    std::optional<std::string> audio_path;
    AllowPolicy allow_policy;
    bool drop_on_proper_applying = false;
};

QuestScene::QuestScene()
    : zoom_policy_(std::make_shared<toolbox::VisibilityChangePolicies::SetAlpha>(0, 1)),
      fade_policy_(std::make_shared<toolbox::VisibilityChangePolicies::SetRenderEnabled>()) {}

QuestScene::~QuestScene() = default;

void QuestScene::Init(zun::Object& object) {
    Scene::Init(object);
    // A hit area behind the whole picture: a click always finds this scene under the pointer and never falls through
    // to what lies beneath the quest. Components are never pushed into the model, so it is left out of saves.
    const zun::Vector at = object.GetPosition();
    // The rectangle is shifted back by the scene's own position: a scene at (100, 50) gets one
    // starting at (-100, -50), which covers the screen from the parent's origin.
    object.AddComponent<zun::Rectangle>(kBackgroundHitArea,
                                        zun::Rect{-at.x, -at.y, kQuestScreenSize.x, kQuestScreenSize.y});
    // The handler belongs to the quest and outlives a scene, so one left by the previous scene is
    // cleared here.
    SetHintButtonCustomHandler({});
    // A scene opens with the hidden-object panel put away; a hidden-object scene shows it itself.
    SetHOPanelVisible(false);
}

void QuestScene::OnDestroy() {
    drag_.reset();
    // A change cut off midway never reaches FinishZoomChange, since Weakly drops calls for a dead
    // scene. Its save locks have to be collected here, or the quest could not save again.
    std::vector<SaveLock> held;
    auto collect = [&](std::optional<PendingChange>& pending) {
        if (!pending) return;
        held.push_back(pending->save);
        held.push_back(pending->carried);
        pending.reset();
    };
    for (auto& [name, pending] : zoom_changes_) collect(pending);
    collect(fade_change_);
    // Freeing is no time to save or move on: the quest lets these go right after.
    ReleaseLater(std::move(held));
    zooms_.clear();
    hint_objects_.clear();
    Scene::OnDestroy();
}

// Wraps a call so that it runs on the scene if that still lives and is skipped otherwise. The
// policies, timers and transforms that keep such a callback therefore do not keep the scene alive.
std::function<void()> QuestScene::Weakly(std::function<void(QuestScene&)> call) const {
    return [scene = GetWeakObject(), call = std::move(call)] {
        zun::ObjectPtr held = scene.lock();
        if (auto* self = held ? held->GetScript<QuestScene>() : nullptr) call(*self);
    };
}

std::string QuestScene::RelativeName(const zun::Object& object) const {
    return GetRelativeName(object, *object_);
}

// ---- Triggers

void QuestScene::SetTrigger(zun::Object& object, Action action, std::optional<std::string> cursor_name) {
    // An empty action clears the trigger and must be passed on as empty: wrapped in the lambda
    // below, it would look like a real action.
    if (!action) {
        Scene::SetTrigger(object, {}, cursor_name);
        return;
    }
    Scene::SetTrigger(
        object, [this, action = std::move(action)](zun::Object& trigger) { return RunAction(trigger, action); },
        std::move(cursor_name));
}

// Runs the action under a save lock, so that no half-done step is saved, and then decides whether
// the close-up around the trigger is finished. A trigger outside the close-ups, such as one that
// opens them, closes nothing.
bool QuestScene::RunAction(zun::Object& trigger, const Action& action) {
    IQuest* quest = GetQuest();
    if (!quest) return action(trigger);
    SaveLock lock = DelaySaving();
    // Taken after this method's own lock, so the comparison below finds just those locks that the
    // action itself took and still holds.
    std::vector<SaveLock> before = quest->GetSaveLocks();
    // Looked up before the action runs, because the action may detach the trigger and so cut its
    // link to the close-up.
    std::optional<std::string> zoom = FindZoomOf(trigger);
    bool result = action(trigger);

    auto found = zoom ? zooms_.find(*zoom) : zooms_.end();
    // A close-up is finished when no trigger is left in it, unless its model sets
    // "AutomaticDetachingAllowed" to false. One without a model may close.
    bool closes = found != zooms_.end() && CountTriggersIn(*found->second.root) == 0 &&
                  (!found->second.root->GetModel() ||
                   found->second.root->GetModel()->GetData()->GetBool("AutomaticDetachingAllowed", true));
    if (closes) {
        // A finished close-up must not be opened again. The detached opener also disappears from
        // the scene's model at the next push, so it stays away after loading.
        if (zun::ObjectPtr opener = found->second.trigger.lock()) opener->Detach();
        std::optional<SaveLock> own;
        for (const SaveLock& held : quest->GetSaveLocks()) {
            if (held.IsHeld() && !toolbox::HasValue(before, held)) {
                own = held;
                break;
            }
        }
        std::string name = *zoom;
        if (own) {
            // The action's own work ends first (a found tool's information window): the close-up closes after it.
            own->ChainOnRelease([scene = GetWeakObject(), name, lock]() mutable {
                zun::ObjectPtr held = scene.lock();
                if (auto* self = held ? held->GetScript<QuestScene>() : nullptr)
                    self->CloseAndDetachZoom(name, lock);
                else
                    lock.Release();
            });
        } else {
            CloseAndDetachZoom(name, lock);
        }
    } else {
        // Releasing the last lock may start a waiting move that removes this scene, so nothing
        // after this point touches its members.
        lock.Release();
    }
    SaveRequest();
    return result;
}

std::optional<std::string> QuestScene::FindZoomOf(const zun::Object& object) const {
    for (const auto& [name, entry] : zooms_)
        if (entry.root.get() == &object || entry.root->IsAncestorOf(object)) return name;
    return std::nullopt;
}

int QuestScene::CountTriggersIn(const zun::Object& root) const {
    int count = 0;
    for (const zun::ObjectPtr& trigger : GetTriggers())
        if (trigger.get() == &root || root.IsAncestorOf(*trigger)) ++count;
    return count;
}

// ---- Close-ups

void QuestScene::SetZoomVisibilityChangePolicy(std::shared_ptr<toolbox::VisibilityPolicy> policy) {
    zoom_policy_ = std::move(policy);
}

void QuestScene::SetZoomFadeVisibilityChangePolicy(std::shared_ptr<toolbox::VisibilityPolicy> policy) {
    fade_policy_ = std::move(policy);
}

// Registers a close-up, or unregisters it when `root` is null. Registering makes the trigger open
// it; unregistering clears the opener's trigger and forgets the name, but leaves the root object
// attached.
zun::Object* QuestScene::SetZoom(const std::string& name, zun::Object* root, zun::Object* trigger) {
    if (root) {
        zoom_position_ = kZoomPosition;
        // A root without a transform of its own starts closed, at alpha 0 in the standard place,
        // and this placement is kept out of saves. A root that has one is left where its model
        // puts it.
        if (!HasOwnTransform(*root)) {
            root->SetPosition(zoom_position_);
            root->SetAlpha(0);
            MarkTransformUnsaved(*root);
        }
        zun::Object* fade = GetFade();
        // One step above the fade, so that the fade darkens the scene but not the close-up: with
        // the fade at 100 the root gets 101.
        root->SetRenderOrder((fade ? fade->GetRenderOrder() : IQuest::kSceneFadeOrder) + 1);
    }
    if (trigger && root) {
        IQuest* quest = GetQuest();
        SetTrigger(
            *trigger,
            [this, name](zun::Object&) {
                SetZoomVisible(name, true);
                return false;
            },
            quest ? quest->GetCursors().zoom_trigger : "Zoom");
    } else if (trigger) {
        SetTrigger(*trigger, {});
    }
    if (!root) {
        auto found = zooms_.find(name);
        toolbox::Assert(found != zooms_.end(), "no close-up " + name + " to unregister");
        if (found == zooms_.end()) return nullptr;
        if (zun::ObjectPtr opener = found->second.trigger.lock()) SetTrigger(*opener, {});
        hint_objects_.erase("[Zoom]" + name);
        zooms_.erase(found);
        toolbox::RemoveValue(open_order_, name);
        return nullptr;
    }
    ZoomEntry entry{.root = root->GetPtr(), .trigger = trigger ? trigger->GetPtr() : zun::WeakObject{}};
    // A closed close-up is still attached, so its input is locked to keep unseen triggers from
    // taking presses. SetZoomVisibleCarrying gives this lock up when the close-up opens.
    if (!zoom_policy_->IsVisible(*root)) entry.closed_input = root->InputSwitch().Lock(false);
    zooms_[name] = std::move(entry);
    hint_objects_["[Zoom]" + name] = trigger ? trigger->GetPtr() : zun::WeakObject{};
    return root;
}

bool QuestScene::IsZoomVisible(const std::string& name) const {
    auto found = zooms_.find(name);
    return found != zooms_.end() && zoom_policy_->IsVisible(*found->second.root);
}

void QuestScene::SetZoomVisible(const std::string& name, bool visible, Callback on_finish) {
    SetZoomVisibleCarrying(name, visible, std::move(on_finish), {});
}

// Changes a close-up's visibility while holding `carried`, a save lock that the caller hands over.
// The lock has to be released on each way out: unknown name, nothing to change, no quest, change
// finished or change replaced.
void QuestScene::SetZoomVisibleCarrying(const std::string& name, bool visible, Callback on_finish, SaveLock carried) {
    auto found = zooms_.find(name);
    toolbox::Assert(found != zooms_.end(), "no close-up " + name);
    if (found == zooms_.end()) {
        carried.Release();
        return;
    }
    zun::ObjectPtr root = found->second.root;
    // Counted before the change, so a close-up that is about to close is still included.
    int open = 0;
    for (const auto& [other, entry] : zooms_)
        if (zoom_policy_->IsVisible(*entry.root)) ++open;

    // Already in or heading for the wanted state: a gradual change still running calls `finish`
    // when it ends, otherwise it runs at once.
    if (zoom_policy_->IsVisible(*root) == visible) {
        auto finish = [on_finish, carried]() mutable {
            if (on_finish) on_finish();
            carried.Release();
        };
        auto* gradual = dynamic_cast<toolbox::VisibilityChangePolicies::ChangeAlpha*>(zoom_policy_.get());
        if (gradual && gradual->IsChangingVisibility(*root))
            gradual->AddVisibilityChangeFinishHandler(*root, finish);
        else
            finish();
        return;
    }
    IQuest* quest = GetQuest();
    if (!quest) {
        carried.Release();
        return;
    }
    // A change still running is replaced, and the policy drops its finish: its locks go now, or they would stay.
    ReleasePending(zoom_changes_[name]);
    // The number tells this change from a later one of the same close-up, so that a late finish
    // callback cannot release the newer one's locks.
    std::uint64_t generation = ++change_generation_;
    // Stored before SetVisible, so that a policy that finishes at once already finds the entry.
    // The input lock covers the whole quest, and nothing can be pressed until the change ends.
    zoom_changes_[name] = PendingChange{.save = DelaySaving(),
                                        .input = quest->GetObjectRef().InputSwitch().Lock(false),
                                        .carried = carried,
                                        .generation = generation};
    if (visible) found->second.closed_input.Release();
    zoom_policy_->SetVisible(*root, visible, Weakly([name, generation, visible, on_finish](QuestScene& self) {
        self.FinishZoomChange(name, generation, visible, on_finish);
    }));

    // The fade follows the first opening and the last closing. With two close-ups open, closing
    // one finds `open` at 2 and leaves the fade on.
    if ((visible && open == 0) || (!visible && open == 1)) SetFade(visible);
    // Removing the name before adding it keeps it in the list once, with the close-up opened last
    // at the back.
    toolbox::RemoveValue(open_order_, name);
    if (visible) open_order_.push_back(name);
    UpdateFadeHandler();
    if (auto* zoom = root->GetScript<Zoom>()) zoom->OnVisibilityChange(visible);
    if (visible && root->GetModel()) {
        zun::DataStorage& data = *root->GetModel()->GetData();
        // While the change above holds its save lock, this request does nothing and the lock's
        // release saves the mark. The request counts when the policy has already finished.
        if (!data.Has("Visited")) {
            data.Set("Visited", true);
            SaveRequest();
        }
    }
}

void QuestScene::FinishZoomChange(const std::string& name, std::uint64_t generation, bool visible,
                                  const Callback& on_finish) {
    std::optional<PendingChange>& pending = zoom_changes_[name];
    if (!pending || pending->generation != generation) return;
    // The entry is emptied before the callback, so that `on_finish` may start another change of
    // the same close-up.
    PendingChange change = std::move(*pending);
    pending.reset();
    change.input.Release();
    auto found = zooms_.find(name);
    // The callback may come after the close-up was unregistered, so it is looked up again before
    // its input is locked for the closed state.
    if (!visible && found != zooms_.end() && !zoom_policy_->IsVisible(*found->second.root))
        found->second.closed_input = found->second.root->InputSwitch().Lock(false);
    // Runs before the save locks go, so that its effect is saved too: when it detaches the
    // close-up, the save that follows no longer contains it.
    if (on_finish) on_finish();
    change.save.Release();
    change.carried.Release();
}

void QuestScene::ReleasePending(std::optional<PendingChange>& pending) {
    if (!pending) return;
    // The releases work on a local copy, because the last one may start a waiting move that
    // destroys the scene and `pending` with it.
    PendingChange change = std::move(*pending);
    pending.reset();
    change.input.Release();
    change.save.Release();
    change.carried.Release();
}

void QuestScene::SetFade(bool visible) {
    zun::Object* fade = GetFade();
    IQuest* quest = GetQuest();
    if (!fade || !quest) return;
    ReleasePending(fade_change_);
    std::uint64_t generation = ++change_generation_;
    // The fade blocks input while it changes but takes no save lock, since its state is not saved.
    // The generation comes from the counter that close-ups use too.
    fade_change_ = PendingChange{.input = quest->GetObjectRef().InputSwitch().Lock(false), .generation = generation};
    fade_policy_->SetVisible(*fade, visible, Weakly([generation](QuestScene& self) {
        if (!self.fade_change_ || self.fade_change_->generation != generation) return;
        self.ReleasePending(self.fade_change_);
    }));
}

// Called after each change of open_order_: the handler holds a fixed name, so it has to be
// replaced whenever another close-up comes to the top.
void QuestScene::UpdateFadeHandler() {
    zun::Object* fade = GetFade();
    if (!fade) return;
    if (open_order_.empty()) {
        fade->SetOnMouseDown({});
        return;
    }
    // After a closing, the fade still closes the close-up opened last of those left open.
    std::string name = open_order_.back();
    fade->SetOnMouseDown([scene = GetWeakObject(), name](const zun::PointerEvent& event) {
        zun::ObjectPtr held = scene.lock();
        auto* self = held ? held->GetScript<QuestScene>() : nullptr;
        IQuest* quest = GetQuest();
        if (!self || !quest || event.cursor != 0) return;
        // The press is ignored while a step still holds a save lock, and also when a trigger has
        // the focus, since the press is then meant for that trigger.
        if (!quest->GetSaveLocks().empty() || self->HasFocusedTrigger()) return;
        self->SetZoomVisible(name, false);
    });
}

// Detaches after the closing has ended, so that the change can be seen. `lock` is carried along
// and released after the detaching, which keeps a save from catching the close-up half closed.
void QuestScene::CloseAndDetachZoom(const std::string& name, SaveLock lock) {
    SetZoomVisibleCarrying(name, false, Weakly([name](QuestScene& self) {
                               auto found = self.zooms_.find(name);
                               if (found != self.zooms_.end()) found->second.root->Detach();
                           }),
                           lock);
}

std::shared_ptr<toolbox::DelayedFunction> QuestScene::GetZoomDetacher(const std::string& name,
                                                                      int needed_actions_count) {
    // Unlike CloseAndDetachZoom, this also unregisters the close-up. An open one is closed first
    // and a hidden one goes at once; the name is looked up again because it may have been
    // unregistered in the meantime.
    auto detach = [name](QuestScene& self) {
        auto found = self.zooms_.find(name);
        if (found == self.zooms_.end()) return;
        found->second.root->Detach();
        self.SetZoom(name, nullptr, nullptr);
    };
    return std::make_shared<toolbox::DelayedFunction>(needed_actions_count, Weakly([name, detach](QuestScene& self) {
                                                          if (self.IsZoomVisible(name))
                                                              self.SetZoomVisible(name, false, self.Weakly(detach));
                                                          else
                                                              detach(self);
                                                      }));
}

std::vector<zun::ObjectPtr> QuestScene::GetZoomRoots() const {
    std::vector<zun::ObjectPtr> roots;
    for (const auto& [name, entry] : zooms_) roots.push_back(entry.root);
    return roots;
}

// Brings the roots back from above the fade to order 0. The quest calls this when the scene
// leaves, as the fade belongs to the quest and stays.
void QuestScene::UnlinkZoomsFromFade() {
    for (const auto& [name, entry] : zooms_) entry.root->SetRenderOrder(0);
}

// ---- Tools

void QuestScene::SetToolFinding(const std::string& name, zun::Object& trigger, Callback on_find,
                                Callback on_find_info_close, bool show_find_info,
                                std::optional<std::string> cursor_name, std::optional<std::string> audio_path) {
    tools_findings_.insert(trigger.GetId());
    SetTrigger(
        trigger,
        [this, name, on_find, on_find_info_close, show_find_info, audio_path](zun::Object& found) {
            SaveLock lock = DelaySaving();
            // Cleared before the tool is handed over, so a second press cannot find it again and
            // RunAction no longer counts this trigger in its close-up.
            SetTrigger(found, {});
            tools_findings_.erase(found.GetId());
            FindTool(name, on_find_info_close, show_find_info, audio_path);
            if (IQuest* quest = GetQuest(); quest && audio_path) quest->PlayAudio(*audio_path, *object_);
            if (on_find) on_find();
            lock.Release();
            return true;
        },
        std::move(cursor_name));
}

void QuestScene::FindTool(const std::string& name, Callback, bool, const std::optional<std::string>&) {
    AddTool(name);
}

void QuestScene::SetToolApplying(const std::string& name, const std::vector<zun::Object*>& target_objects,
                                 TargetCallback on_apply, TargetCallback on_click, Callback on_wrong_apply,
                                 std::optional<std::string> cursor_name, std::optional<std::string> audio_path,
                                 AllowPolicy allow_policy, bool should_drop_on_proper_applying) {
    // Null targets are dropped before counting; otherwise target_count could never be reached and
    // the tool would not be removed.
    std::vector<zun::Object*> targets;
    for (zun::Object* target : target_objects)
        if (target) targets.push_back(target);
    auto applying = std::make_shared<Applying>(Applying{.tool = name,
                                                        .target_count = static_cast<int>(targets.size()),
                                                        .on_apply = std::move(on_apply),
                                                        .on_click = std::move(on_click),
                                                        .audio_path = std::move(audio_path),
                                                        .allow_policy = std::move(allow_policy),
                                                        .drop_on_proper_applying = should_drop_on_proper_applying});
    tool_wrong_apply_handlers_[name] = std::move(on_wrong_apply);
    for (zun::Object* target : targets) {
        // Kept under the name path below the scene, the same form in which ApplyTool records
        // finished targets.
        tool_targets_[RelativeName(*target)] = name;
        SetTrigger(
            *target,
            [this, applying](zun::Object& clicked) {
                std::optional<std::string> picked = GetPickedToolName();
                if (picked == applying->tool) return ApplyTool(clicked, applying);
                IInventory* inventory = GetInventoryScript();
                if (inventory && AreQuestCheatsOn() && last_input_event_ && last_input_event_->modifiers.control) {
                    // The developer's shortcut: the tool is handed over and applied in one click.
                    if (!HasTool(applying->tool)) {
                        // The quest exists here, because GetInventoryScript returned an inventory
                        // that it got from it. Without tool info one copy is added.
                        std::optional<ToolInfo> info = GetQuest()->FindToolInfo(applying->tool);
                        for (int copy = 0; copy < (info ? info->count : 1); ++copy) AddTool(applying->tool);
                    }
                    if (picked) inventory->DropTool(false);
                    inventory->PickToolRequest(applying->tool);
                    // Asked again because the inventory may have refused the pick; the tool is
                    // applied only if it is really in hand.
                    if (GetPickedToolName() == applying->tool) return ApplyTool(clicked, applying);
                    return false;
                }
                // `on_click` answers a press with empty hands. With another tool picked, this
                // action does nothing.
                if (!picked && applying->on_click) applying->on_click(clicked);
                return false;
            },
            cursor_name);
    }
}

bool QuestScene::ApplyTool(zun::Object& target, const std::shared_ptr<Applying>& applying) {
    IQuest* quest = GetQuest();
    if (!quest) return false;
    // A refusal comes before any state changes: the target keeps its trigger, no use is counted
    // and the tool is dropped as wrongly applied.
    if (applying->allow_policy && !applying->allow_policy(target)) {
        quest->ShowToolWrongApplyMessage(target);
        quest->DropTool(true);
        return false;
    }
    SaveLock lock = DelaySaving();
    SetTrigger(target, {});
    // Worked out while the target is still attached, since `on_apply` may detach it and the record
    // below needs the name.
    std::string relative = RelativeName(target);
    // Erased by an action instead of at once, so the entry is still there while this application
    // runs.
    object_->AddAction(0, [this, relative] { tool_targets_.erase(relative); });
    ++applying->applied;

    const std::string& tool = applying->tool;
    std::optional<ToolInfo> info = quest->FindToolInfo(tool);
    std::int64_t apply_count = info && info->model ? info->model->GetData()->GetInt("ApplyCount", 1) : 1;
    bool none_left = true;
    if (apply_count != 1) {
        if (zun::ModelPtr inventory = zun::GetApplication().GetModelManager().GetModel(kInventoryModel)) {
            std::string key = tool + "_applies_left";
            std::int64_t left = inventory->GetData()->GetInt(key, 0);
            // A missing or used-up counter reads 0 and starts again from the full count. With
            // ApplyCount 3 the stored values are 2, 1 and 0, and the third use sets none_left.
            if (left == 0) left = apply_count;
            --left;
            inventory->GetData()->Set(key, left);
            none_left = left == 0;
        }
    }
    // The tool goes when all targets of this registration are done and no use is left. With two
    // targets and ApplyCount 1, the first success keeps it and the second removes it.
    if (applying->applied == applying->target_count && none_left) {
        // On the quest's object: the scene may be gone by then.
        quest->GetObjectRef().AddAction(kToolRemovalDelay, [tool] { RemoveTool(tool); });
    } else if (applying->drop_on_proper_applying) {
        quest->DropTool(false);
    }
    if (applying->audio_path) quest->PlayAudio(*applying->audio_path, *object_);
    if (applying->on_apply) applying->on_apply(target);
    zun::DataPtr applied = quest->GetObjectRef().GetModel()->GetData()->GetOrCreateData("AppliedTools");
    zun::DataPtr record = applied->GetOrCreateData(tool);
    // A tool with several targets lists the names of those done. For a single target, the record's
    // existence is enough to show that the tool was applied.
    if (applying->target_count > 1) {
        std::vector<std::string> done = record->GetValueArray("Targets");
        done.push_back(relative);
        record->SetValueArray("Targets", std::move(done));
    }
    lock.Release();
    return true;
}

// ---- Dragging

void QuestScene::SetObjectDragging(zun::Object& object, zun::Object& target_object, Callback on_pick,
                                   Callback on_proper_drop, Callback on_wrong_drop, Callback on_landing,
                                   std::optional<std::string> cursor_name) {
    // Dragging works by two presses: the first picks the object up through its trigger, OnUpdate
    // moves it with the pointer, and the next press ends in Drop.
    objects_to_drag_[RelativeName(object)] = RelativeName(target_object);
    zun::WeakObject target = target_object.GetPtr();
    SetTrigger(
        object,
        [this, target, on_pick, on_proper_drop, on_wrong_drop, on_landing](zun::Object& picked) {
            // One drag at a time, and none of an object still flying back to its place.
            if (drag_ || landing_.contains(picked.GetId())) return false;
            // The position is noted before the object starts to follow the pointer, as Drop sends
            // it back there. Its input stays locked until the drop.
            drag_ = Drag{.object = picked.GetPtr(),
                         .target = target,
                         .input_lock = picked.InputSwitch().Lock(false),
                         .original_position = picked.GetPosition(),
                         .on_proper_drop = on_proper_drop,
                         .on_wrong_drop = on_wrong_drop,
                         .on_landing = on_landing};
            if (on_pick) on_pick();
            return false;
        },
        std::move(cursor_name));
}

void QuestScene::OnUpdate(double dt) {
    Scene::OnUpdate(dt);
    if (drag_) drag_->object->SetGlobalPosition(zun::GetApplication().GetInputSystem().GetPosition(0));
}

bool QuestScene::OnInputEvent(const zun::InputEvent& event) {
    return Drop(event);
}

bool QuestScene::Drop(const zun::InputEvent& event) {
    if (!drag_ || event.kind != zun::InputEvent::Kind::MouseDown || event.cursor != 0) return false;
    // Moved out of the member first, so OnUpdate stops moving the object and the callbacks see no
    // drag in progress.
    Drag drag = std::move(*drag_);
    drag_.reset();
    zun::ObjectPtr under = zun::GetApplication().GetInputSystem().GetObjectAt(event.position);
    zun::ObjectPtr target = drag.target.lock();
    // The objects are compared by their full name paths, so the press has to hit the target
    // itself; a child of it has a longer path and counts as a miss.
    if (under && target && GetFullName(*under) == GetFullName(*target)) {
        // The trigger and the map entry go before the callback, which may detach the object and so
        // change its relative name.
        SetTrigger(*drag.object, {});
        objects_to_drag_.erase(RelativeName(*drag.object));
        if (drag.on_proper_drop) drag.on_proper_drop();
    } else if (drag.on_wrong_drop) {
        drag.on_wrong_drop();
    }
    std::uint64_t id = drag.object->GetId();
    // The object flies back after a right drop as well as a wrong one. Its id blocks a new pick
    // until it lands, since its input is released below while it is still moving.
    landing_.insert(id);
    auto changer = toolbox::Transform(*drag.object, {{.time = 0, .position = drag.object->GetPosition()},
                                                     {.time = kFlyBackTime, .position = drag.original_position}});
    changer->AddOnFinish(Weakly([id, on_landing = drag.on_landing](QuestScene& self) {
        self.landing_.erase(id);
        if (on_landing) on_landing();
    }));
    drag.input_lock.Release();
    return true;
}

// ---- Links

void QuestScene::SetSceneLink(const std::string& scene_model_path, zun::Object* trigger,
                              std::optional<std::string> cursor_name, Callback on_finish, Callback on_start) {
    if (!trigger) return;
    scene_links_[trigger->GetId()] = scene_model_path;
    IQuest* quest = GetQuest();
    std::string cursor = cursor_name.value_or(quest ? quest->GetCursors().scene_link : "Link");
    SetTrigger(
        *trigger,
        [this, scene_model_path, on_finish, on_start](zun::Object& link) {
            if (on_start) on_start();
            // Cleared so that a second press cannot ask for the move again.
            SetTrigger(link, {});
            // RunAction holds a save lock during this action, so the move is put off until that
            // lock goes. The release saves the old scene first and then moves.
            MoveToScene(scene_model_path, on_finish);
            return true;
        },
        cursor);
}

// ---- Class-level operations

IQuest* QuestScene::GetQuest() {
    return IQuest::GetCurrent();
}

// Without a quest the caller gets an empty lock, so code that takes and releases locks needs no
// check of its own.
SaveLock QuestScene::DelaySaving(std::source_location where) {
    IQuest* quest = GetQuest();
    return quest ? quest->DelaySaving(where) : SaveLock{};
}

void QuestScene::SaveRequest() {
    if (IQuest* quest = GetQuest()) quest->SaveRequest();
}

void QuestScene::MoveToScene(const std::string& model_path, Callback on_finish) {
    IQuest* quest = GetQuest();
    if (!quest) return;
    // Moving at once would remove a scene in the middle of a step, so with any save lock held the
    // move waits for the last release.
    if (!quest->GetSaveLocks().empty())
        quest->SetDelayedMove(model_path, std::move(on_finish));
    else
        quest->MoveToScene(model_path, std::move(on_finish));
}

zun::Object* QuestScene::GetFade() {
    IQuest* quest = GetQuest();
    return quest ? quest->GetSceneFade() : nullptr;
}

std::optional<std::string> QuestScene::GetPickedToolName() {
    IQuest* quest = GetQuest();
    return quest ? quest->GetPickedToolName() : std::nullopt;
}

zun::ObjectPtr QuestScene::GetTool(const std::string& name) {
    IQuest* quest = GetQuest();
    return quest ? quest->GetTool(name) : nullptr;
}

bool QuestScene::HasTool(const std::string& name) {
    IQuest* quest = GetQuest();
    return quest && quest->HasTool(name);
}

void QuestScene::AddTool(const std::string& name) {
    if (IQuest* quest = GetQuest()) quest->AddTool(name);
}

void QuestScene::RemoveTool(const std::string& name) {
    if (IQuest* quest = GetQuest()) quest->RemoveTool(name);
}

void QuestScene::SetHOPanelVisible(bool visible) {
    if (IQuest* quest = GetQuest()) quest->SetHOPanelVisible(visible);
}

void QuestScene::SetHintButtonCustomHandler(std::function<void()> handler) {
    if (IQuest* quest = GetQuest()) quest->SetHintButtonCustomHandler(std::move(handler));
}

}  // namespace kits
