/*
 * Runs a quest from its first scene to its removal: it builds the screen layers, swaps scenes in
 * the scene layer and writes progress into the models. Init has to run before the other methods,
 * since it makes the layers and registers the quest as the current one. MoveToScene records the
 * move in the quest's own model, drops the old scene and attaches the new one, while SaveRequest
 * pushes run-time state into the models before saving them. A step that must not be saved halfway
 * takes a lock from DelaySaving; OnLockReleased then saves and starts a waiting move once the lock
 * list is empty.
 */
#include "kits/quest/Quest.h"

#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>

#include "kits/quest/ObjectState.h"
#include "kits/quest/QuestScene.h"
#include "kits/quest/QuestSettings.h"
#include "toolbox/Assertions.h"
#include "toolbox/Helpers.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace kits {

namespace {

// The reference is weak, so being the current quest does not keep an object alive, and a quest
// that has died simply fails to lock.
zun::WeakObject& CurrentQuestObject() {
    static zun::WeakObject current;
    return current;
}

// Heap bytes in use, divided down to units of 1024 * 1024: 52428800 bytes give 50. MoveToScene
// subtracts two readings, so its size figure is an estimate that includes whatever else was
// allocated in between.
double UsedMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / 1024 / 1024;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Where(const std::optional<std::source_location>& where) {
    return where ? fmt::format("{}:{}", where->file_name(), where->line()) : "?";
}

// Saving needs the player's profile; without one (a bare test application) there is nowhere to save to.
bool HasProfile() {
    return toolbox::GetProfileModel() != nullptr;
}

}  // namespace

IQuest::IQuest() = default;
IQuest::~IQuest() = default;

// Gives null when no quest lives or when the registered object has no IQuest script, so callers
// have to check.
IQuest* IQuest::GetCurrent() {
    zun::ObjectPtr object = CurrentQuestObject().lock();
    return object ? object->GetScript<IQuest>() : nullptr;
}

// The layer is marked before it becomes a child of the quest, so no push into the quest's model
// can include it.
zun::ObjectPtr IQuest::MakeLayer(const char* name, int order) {
    zun::ObjectPtr layer = zun::Object::Create(name);
    layer->SetRenderOrder(order);
    MarkUnsaved(*layer);
    layer->AttachTo(*object_);
    return layer;
}

void IQuest::Init(zun::Object& object) {
    Script::Init(object);
    if (!HasOwnTransform(object)) MarkTransformUnsaved(object);
    scene_root_ = MakeLayer("SceneRoot", 0);
    auto make_fade = [&](const char* name, int order) {
        zun::ObjectPtr fade = zun::CreateObject(kFadeModelPath);
        // A game without the fade model still gets an object here, so the fade layers exist for
        // the code that orders and switches them.
        if (!fade) fade = zun::Object::Create();
        fade->SetName(name);
        fade->SetScale(zun::Scale{kQuestScreenSize.x, kQuestScreenSize.y});
        fade->RenderSwitch().Set(false);
        fade->SetRenderOrder(order);
        MarkUnsaved(*fade);
        fade->AttachTo(*object_);
        return fade;
    };
    scene_fade_ = make_fade("SceneFade", kSceneFadeOrder);
    hint_root_ = MakeLayer("HintRoot", kHintOrder);
    gui_root_ = MakeLayer("GUIRoot", kGuiOrder);
    gui_fade_ = make_fade("GUIFade", kGuiFadeOrder);
    cursors_ = {};
    hint_button_progress_ = 1;
    skip_button_progress_ = 0;
    // With save_only_on_scene_transition set, the first MoveToScene turns this off when it ends.
    saving_allowed_ = true;
    CurrentQuestObject() = object.GetPtr();
}

void IQuest::OnDestroy() {
    // The layers and the scene go with this object: only the references are dropped, and nothing is called back.
    if (scene_script_) scene_script_->UnlinkZoomsFromFade();
    scene_script_ = nullptr;
    scene_.reset();
    for (zun::ObjectPtr* layer : {&scene_root_, &scene_fade_, &hint_root_, &gui_root_, &gui_fade_}) layer->reset();
    inventory_.reset();
    // A newer quest may have registered itself before this one is destroyed; its reference has not
    // expired and must stay.
    if (CurrentQuestObject().expired()) CurrentQuestObject().reset();
}

// Takes the scene out of the members before detaching it, so nothing that runs during the
// detaching can reach it through GetScene or GetSceneScript. The local pointer keeps it alive
// until the end of the function.
void IQuest::ClearScene() {
    if (!scene_) return;
    if (scene_script_) scene_script_->UnlinkZoomsFromFade();
    zun::ObjectPtr old = std::move(scene_);
    scene_script_ = nullptr;
    std::string path = old->GetModelPath();
    old->Detach();
    if (zun::IsDebugMode() && object_) {
        // A scene must die with its detaching; whatever still holds it a second later is a leak worth a line.
        zun::WeakObject must_die = old;
        // The action holds a weak reference and a copy of the path: a strong one would itself keep
        // the scene alive, and the object cannot be asked for its path once it is gone.
        object_->AddAction(1, [must_die, path] {
            if (!must_die.expired()) zun::Log(fmt::format("Scene {} is still alive a second after it was left", path));
        });
    }
}

void IQuest::MoveToScene(const std::string& model_path, std::function<void()> on_finish,
                         bool keep_current_scene_until_new_loaded) {
    auto started = std::chrono::steady_clock::now();
    zun::DataStorage& record = *object_->GetModel()->GetData();
    // Without a scene on screen, as on the first move after loading, the saved "PreviousScene" is
    // left as it was.
    if (scene_) record.Set("PreviousScene", scene_->GetModelPath());
    record.Set("CurrentScene", model_path);
    bool transition_only = GetQuestSettings().save_only_on_scene_transition;
    // In this mode saving is open just for the length of a move. The request comes before
    // ClearScene, because the old scene's state can be pushed only while scene_ still refers to
    // it.
    if (transition_only) {
        saving_allowed_ = true;
        SaveRequest();
    }
    if (!keep_current_scene_until_new_loaded) ClearScene();
    double clearing_time = SecondsSince(started);

    auto loading_started = std::chrono::steady_clock::now();
    double memory_before = UsedMegabytes();
    zun::ObjectPtr created = zun::CreateObject(model_path);
    // Freed memory can outweigh what the load took, so the difference is cut off at zero. When the
    // old scene is kept, it is cleared after this reading, so its memory does not lower the
    // figure.
    double size = std::max(0.0, UsedMegabytes() - memory_before);
    if (keep_current_scene_until_new_loaded) ClearScene();
    if (created) {
        created->AttachTo(*scene_root_);
        scene_ = created;
        scene_script_ = created->GetScript<QuestScene>();
    }
    std::string message = fmt::format("{} load time: {:.2f}+{:.2f} size: {:.0f}Mb", model_path, clearing_time,
                                      SecondsSince(loading_started), size);
    zun::Log(message);
    if (created) created->GetModel()->GetData()->Set("Visited", true);
    // The callback runs even when no scene could be made; GetScene() then returns null, since the
    // old scene has been cleared by now.
    if (on_finish) on_finish();
    if (transition_only) saving_allowed_ = false;
}

// Pushes before it saves, since the models hold the state of the last push and not that of the
// live objects. The quest's own model is saved without a push, as its record is written directly
// into the model's data.
void IQuest::SaveRequest() {
    if (!saving_allowed_ || !save_locks_.empty() || !HasProfile()) return;
    if (scene_) {
        PushState(*scene_);
        scene_->GetModel()->Save();
    }
    if (inventory_ && inventory_->GetModel()) {
        PushState(*inventory_);
        inventory_->GetModel()->Save();
    }
    object_->GetModel()->Save();
}

// The lock reports its release through a weak reference to the quest, so a lock that outlives the
// quest does nothing. The place it was taken at is kept in debug mode alone, for the log.
SaveLock IQuest::DelaySaving(std::source_location where, std::function<void(std::function<void()>)> bind_release) {
    std::optional<std::source_location> taken_at;
    if (zun::IsDebugMode()) taken_at = where;
    zun::WeakObject quest = object_->GetPtr();
    // The id is known only after the lock is made, yet the release callback is an argument of its
    // construction; the shared number is filled in afterwards.
    auto id = std::make_shared<std::uint64_t>(0);
    SaveLock lock(taken_at, [quest, id](const std::optional<std::source_location>& at) {
        zun::ObjectPtr held = quest.lock();
        if (auto* self = held ? held->GetScript<IQuest>() : nullptr) self->OnLockReleased(*id, at);
    });
    *id = lock.GetId();
    if (taken_at) zun::Log(fmt::format("Locking save with id {} at {}", lock.GetId(), Where(taken_at)));
    save_locks_.push_back(lock);
    if (bind_release) bind_release([lock]() mutable { lock.Release(); });
    return lock;
}

void IQuest::OnLockReleased(std::uint64_t id, const std::optional<std::source_location>& taken_at) {
    if (taken_at) zun::Log(fmt::format("Unlocking save with id {} at {}", id, Where(taken_at)));
    toolbox::Assert(!save_locks_.empty(), "a save lock was released while none is held");
    auto found =
        std::find_if(save_locks_.begin(), save_locks_.end(), [id](const SaveLock& lock) { return lock.GetId() == id; });
    // The lock leaves the list before SaveRequest, which refuses to save while the list has
    // entries. With two locks held, the first release saves nothing and the second one saves.
    if (found != save_locks_.end()) save_locks_.erase(found);
    SaveRequest();
    if (save_locks_.empty() && delayed_move_) {
        // The move is taken out first, so that a release during MoveToScene does not find it and
        // start it again.
        DelayedMove move = std::move(*delayed_move_);
        delayed_move_.reset();
        MoveToScene(move.model_path, std::move(move.on_finish));
    }
}

// One move can wait at a time: a later call replaces the earlier one along with its callback.
void IQuest::SetDelayedMove(std::string model_path, std::function<void()> on_finish) {
    delayed_move_ = DelayedMove{std::move(model_path), std::move(on_finish)};
}

// Hides the open and closed close-ups and blocks input to the scene, its fade and the interface.
// The hint layer keeps its input.
std::function<void()> IQuest::ShowToolFindInfo(const std::string& /*tool_info*/,
                                               std::function<void()> on_find_info_close,
                                               zun::Object* info_close_object) {
    // The returned function and the press handler share this list, so whichever runs second finds
    // it empty and does nothing.
    auto locks = std::make_shared<std::vector<zun::SwitchLock>>();
    if (scene_script_)
        for (const zun::ObjectPtr& zoom : scene_script_->GetZoomRoots())
            locks->push_back(zoom->RenderSwitch().Lock(false));
    for (const zun::ObjectPtr& layer : {scene_root_, scene_fade_, gui_root_})
        locks->push_back(layer->InputSwitch().Lock(false));
    zun::WeakObject quest = object_->GetPtr();
    zun::WeakObject closer = info_close_object ? info_close_object->GetPtr() : zun::WeakObject{};
    auto close = [locks, on_find_info_close, quest, closer] {
        if (locks->empty()) return;  // closed already
        if (zun::ObjectPtr object = closer.lock()) object->SetOnMouseDown({});
        for (zun::SwitchLock& lock : *locks) lock.Release();
        locks->clear();
        if (!on_find_info_close) return;
        on_find_info_close();
        zun::ObjectPtr held = quest.lock();
        // Saving comes after the callback, so that what the callback changed is part of the save.
        if (auto* self = held ? held->GetScript<IQuest>() : nullptr) self->SaveRequest();
    };
    if (info_close_object) info_close_object->SetOnMouseDown([close](const zun::PointerEvent&) { close(); });
    return close;
}

void IQuest::SetHintProgress(double progress) {
    hint_button_progress_ = std::clamp(progress, 0.0, 1.0);
}

void IQuest::SetSkipProgress(double progress) {
    skip_button_progress_ = std::clamp(progress, 0.0, 1.0);
}

// With cheats on, the H key fills both button gauges and asks for a hint; other events are passed
// on as unhandled.
bool IQuest::OnInputEvent(const zun::InputEvent& event) {
    if (event.kind != zun::InputEvent::Kind::KeyDown || event.key != "H" || !AreQuestCheatsOn()) return false;
    SetHintProgress(1);
    SetSkipProgress(1);
    HintRequest();
    return true;
}

zun::ObjectPtr LoadQuest(std::optional<std::string> scene_model_path) {
    zun::Object& game = zun::GetApplication().GetGame();
    zun::ObjectPtr quest = game.GetChild("Quest");
    if (!quest) {
        quest = zun::CreateObject(IQuest::kModelPath);
        if (!quest) return nullptr;
        quest->SetName("Quest");
        quest->AttachTo(game);
    }
    auto* script = quest->GetScript<IQuest>();
    if (!script) {
        zun::LogError(fmt::format("The model {} makes no quest", IQuest::kModelPath));
        return quest;
    }
    const zun::DataStorage& record = *quest->GetModel()->GetData();
    // MoveToScene writes "CurrentScene" into this same record, so loading without an argument
    // resumes there, and "FirstScene" counts until a first move has been recorded.
    std::string scene = scene_model_path.value_or(record.Get("CurrentScene", record.Get("FirstScene")));
    if (scene.empty()) {
        zun::LogError(fmt::format("The quest {} names no scene to show", IQuest::kModelPath));
        return quest;
    }
    script->MoveToScene(scene);
    return quest;
}

}  // namespace kits
