/*
 * Runs the demo: a quest that hands tool calls on to the inventory, and two scenes that set up
 * their objects to be found, used, opened or dragged. The tool calls reach the inventory through
 * GetInventoryScript. Each scene's Init sets up what the loaded scene still holds, and its
 * callbacks detach what has been used. A found tool goes from DemoScene::FindTool into the
 * inventory and then to DemoQuest::ShowFoundTool, with saving delayed until the window closes.
 */
#include "kits/quest/demo/DemoQuest.h"

#include "kits/quest/ObjectState.h"
#include "kits/quest/demo/DemoInventory.h"
#include "zun/animation/KeyChanger.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace kits {

ZUN_SCRIPT(DemoQuest)
ZUN_SCRIPT(GardenScene)
ZUN_SCRIPT(ShedScene)
ZUN_SCRIPT(QuestDemo)

namespace {

const char* const kToolFoundSound = "Sounds/Quest_ToolFound.ogg";
const char* const kToolAppliedSound = "Sounds/Quest_ToolApplied.ogg";
// The frame that rings a spot the hint shows.
const char* const kHintRingPicture = "Kits/Quest/Inventory/Picked";

}  // namespace

// ---- The quest

void DemoQuest::Init(zun::Object& object) {
    IQuest::Init(object);
    inventory_ = zun::CreateObject(kInventoryModel);
    if (inventory_) inventory_->AttachTo(*GetGuiRoot());
}

// Null when the inventory could not be made. The calls that forward to it then answer as for an
// empty one: no picked tool, no icon, nothing added or removed.
DemoInventory* DemoQuest::GetInventoryScript() const {
    return inventory_ ? inventory_->GetScript<DemoInventory>() : nullptr;
}

void DemoQuest::HintRequest() {
    // The hint rings every spot of the scene that takes a click now.
    auto* scene = dynamic_cast<DemoScene*>(GetSceneScript());
    const int shown = scene ? scene->RingClickableSpots() : 0;
    zun::Log("Quest: hint requested, " + std::to_string(shown) + " spots shown");
}

void DemoQuest::PlayAudio(const std::string& path, zun::Object& parent) {
    zun::Log("Quest: sound " + path);
    zun::ObjectPtr sound = zun::Object::Create("Sound");
    MarkUnsaved(*sound);
    auto audio = sound->AddComponent<zun::Audio>("", path);
    // The sound's object owns the audio that keeps this closure, so the closure holds the object
    // weakly and detaches it once the sound has ended.
    zun::WeakObject weak = sound;
    audio->SetOnFinish([weak] {
        if (zun::ObjectPtr held = weak.lock()) held->Detach();
    });
    sound->AttachTo(parent);
}

void DemoQuest::DropTool(bool wrong) {
    if (DemoInventory* inventory = GetInventoryScript()) inventory->DropTool(wrong);
}

void DemoQuest::ShowToolWrongApplyMessage(zun::Object& target) {
    zun::Log("Quest: that tool does not fit " + target.GetName());
}

std::optional<std::string> DemoQuest::GetPickedToolName() const {
    DemoInventory* inventory = GetInventoryScript();
    return inventory ? inventory->GetPickedTool() : std::nullopt;
}

zun::ObjectPtr DemoQuest::GetTool(const std::string& name) const {
    DemoInventory* inventory = GetInventoryScript();
    return inventory ? inventory->GetTool(name) : nullptr;
}

bool DemoQuest::HasTool(const std::string& name) const {
    DemoInventory* inventory = GetInventoryScript();
    return inventory && inventory->HasTool(name);
}

void DemoQuest::AddTool(const std::string& name) {
    if (DemoInventory* inventory = GetInventoryScript()) inventory->AddTool(name);
}

void DemoQuest::RemoveTool(const std::string& name) {
    if (DemoInventory* inventory = GetInventoryScript()) inventory->RemoveTool(name);
}

std::optional<ToolInfo> DemoQuest::FindToolInfo(const std::string& name) const {
    zun::ModelPtr model =
        zun::GetApplication().GetModelManager().GetModel(std::string(DemoInventory::kToolModels) + name);
    if (!model) return std::nullopt;
    return ToolInfo{.model = model, .count = static_cast<int>(model->GetData()->GetInt("Count", 1))};
}

void DemoQuest::ShowFoundTool(const std::string& name, std::function<void()> on_close) {
    zun::ObjectPtr info = zun::CreateObject(kFoundInfoModel);
    // on_close has to run even when there is no window to show: the closure that FindTool passes
    // releases its save lock there.
    if (!info) {
        if (on_close) on_close();
        return;
    }
    MarkUnsaved(*info);
    std::optional<ToolInfo> tool = FindToolInfo(name);
    std::string title = tool ? tool->model->GetData()->Get("Title", name) : name;
    if (zun::ObjectPtr caption = info->GetChild("Caption"))
        if (auto* text = caption->GetComponent<zun::Text>()) text->SetText("Found: " + title);
    // Above the frozen scene and interface, which take no input meanwhile.
    info->AttachTo(*GetHintRoot());
    zun::WeakObject shown = info;
    ShowToolFindInfo(
        name,
        [shown, on_close] {
            if (zun::ObjectPtr held = shown.lock()) held->Detach();
            if (on_close) on_close();
        },
        info.get());
}

// ---- Scenes

bool DemoScene::OnInputEvent(const zun::InputEvent& event) {
    // Stored before the base handles the event, so that whatever the base runs for it reads this
    // event and not the one before.
    last_input_event_ = event;
    return QuestScene::OnInputEvent(event);
}

int DemoScene::RingClickableSpots() {
    // The rings are never saved and go by themselves.
    int shown = 0;
    for (const zun::ObjectPtr& trigger : GetTriggers()) {
        std::optional<zun::Rect> bounds = trigger->GetBoundsWithChildren();
        // A bare hit area over a picture rings that area.
        if (auto* area = trigger->GetComponent<zun::Rectangle>(); !bounds && area) bounds = area->GetRect();
        if (!trigger->IsShown() || !trigger->IsInputEnabled() || !bounds) continue;
        zun::ObjectPtr ring = zun::Object::Create("HintRing");
        MarkUnsaved(*ring);
        auto sprite = ring->AddComponent<zun::Sprite>("", kHintRingPicture);
        // The pivot is the centre, so 24 more in each direction leaves 12 on every side: a spot of
        // 100 by 60 gets a ring of 124 by 84.
        sprite->SetSize(zun::Vector{bounds->w, bounds->h} + zun::Vector{24, 24});
        sprite->SetPivot(zun::Vector{0.5, 0.5});
        ring->SetPosition(bounds->Center());
        // With its input on, the ring would lie over the trigger and could take the click meant
        // for it.
        ring->InputSwitch().Set(false);
        auto pulse = ring->AddComponent<zun::KeyChanger>("HintPulse");
        // Two beats: alpha is 0 at time 0, 1 at 0.3, 0 at 0.6 and 1 at 0.9. The key after the loop
        // ends the second beat at 1.2, when the action below detaches the ring; change these times
        // together.
        for (int beat = 0; beat < 2; ++beat) {
            pulse->SetKey({.time = beat * 0.6, .alpha = 0.0});
            pulse->SetKey({.time = beat * 0.6 + 0.3, .alpha = 1.0});
        }
        pulse->SetKey({.time = 1.2, .alpha = 0.0});
        ring->AttachTo(*trigger);
        zun::WeakObject weak = ring;
        ring->AddAction(1.2, [weak] {
            if (zun::ObjectPtr done = weak.lock()) done->Detach();
        });
        ++shown;
    }
    return shown;
}

void DemoScene::FindTool(const std::string& name, Callback on_find_info_close, bool show_find_info,
                         const std::optional<std::string>&) {
    // Comes first, so the tool is added even when no window is shown. The callback runs only by
    // way of ShowFoundTool.
    AddTool(name);
    auto* quest = dynamic_cast<DemoQuest*>(GetQuest());
    if (!quest || !show_find_info) return;
    // The information window holds a save lock of its own until it closes, so that a close-up around the found
    // tool closes only after it.
    SaveLock lock = DelaySaving();
    // The closure keeps a copy of the lock after this function has returned. It releases that copy
    // only after the callback, so what the callback changes still falls within the delay.
    quest->ShowFoundTool(name, [lock, on_find_info_close]() mutable {
        if (on_find_info_close) on_find_info_close();
        lock.Release();
    });
}

void GardenScene::Init(zun::Object& object) {
    DemoScene::Init(object);
    // Without a quest the default cursors are used and the objects are set up all the same.
    IQuest::Cursors cursors = GetQuest() ? GetQuest()->GetCursors() : IQuest::Cursors{};
    // What the player has done is gone from the saved scene: each of its objects is set up only while it is there.
    if (zun::ObjectPtr key = object.GetChild("Key"))
        SetToolFinding(
            "Key", *key, [key] { key->Detach(); }, {}, true, cursors.tool_finding, kToolFoundSound);
    zun::ObjectPtr zoom = object.GetChild("ChestZoom");
    zun::ObjectPtr chest = object.GetChild("Chest");
    if (zoom) {
        SetZoom("Chest", zoom.get(), object.GetChild("ChestSpot").get());
        if (zun::ObjectPtr lock = zoom->GetChild("Lock"))
            SetToolApplying(
                "Key", {lock.get()},
                [chest](zun::Object& target) {
                    // With the lock detached, a later Init on the saved scene finds no Lock and
                    // sets up no further use of the key. The lock goes even if the scene has no
                    // chest to show open.
                    target.Detach();
                    if (!chest) return;
                    if (zun::ObjectPtr closed = chest->GetChild("Closed")) closed->RenderSwitch().Set(false);
                    if (zun::ObjectPtr open = chest->GetChild("Open")) open->RenderSwitch().Set(true);
                    zun::Log("Garden: the chest is open");
                },
                {}, {}, cursors.tool_applying, kToolAppliedSound);
    }
    SetSceneLink(ShedScene::kModelPath, object.GetChild("Gate").get());
}

void ShedScene::Init(zun::Object& object) {
    DemoScene::Init(object);
    IQuest::Cursors cursors = GetQuest() ? GetQuest()->GetCursors() : IQuest::Cursors{};
    zun::ObjectPtr apple = object.GetChild("Apple");
    zun::ObjectPtr basket = object.GetChild("Basket");
    if (apple && basket) {
        // Kept on the apple's own fly-back changer, so they hold the objects weakly.
        zun::WeakObject weak_apple = apple;
        zun::WeakObject weak_basket = basket;
        // Two closures share this flag: one sets it when the apple is dropped into the basket, the
        // other reads it once the apple's movement is over. After a release elsewhere it is still
        // false, and the apple stays in the scene.
        auto dropped_in = std::make_shared<bool>(false);
        SetObjectDragging(
            *apple, *basket, {}, [dropped_in] { *dropped_in = true; }, {},
            [weak_apple, weak_basket, dropped_in] {
                zun::ObjectPtr held_apple = weak_apple.lock();
                zun::ObjectPtr held_basket = weak_basket.lock();
                if (!*dropped_in || !held_apple || !held_basket) return;
                held_apple->Detach();
                if (zun::ObjectPtr apples = held_basket->GetChild("Apples")) apples->RenderSwitch().Set(true);
                zun::Log("Shed: the apple is in the basket");
                // Asked for after both changes, so the save has the apple gone and the basket
                // filled. The next Init then finds no Apple and sets up no dragging.
                SaveRequest();
            },
            cursors.trigger);
    }
    SetSceneLink(GardenScene::kModelPath, object.GetChild("Door").get());
}

// ---- The developer scene

void QuestDemo::Init(zun::Object& object) {
    Script::Init(object);
    // Its model's name would read as the quest's own.
    object.SetName("QuestDemo");
    // Comes after the rename, so that the quest is not loaded while this object still bears the
    // quest's name.
    if (LoadQuest()) zun::Log("Quest demo started");
}

}  // namespace kits
