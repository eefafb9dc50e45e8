/*
 * Keeps the names of the tools held in its object's model and draws the strip of icons from them.
 * Changes to the list go through SetTools, which stores it and calls Rebuild; picking and dropping
 * change picked_ and call Rebuild as well, so icons and ring follow both. A click on an icon comes
 * back through OnIconDown, which picks that tool, or drops it if it is the picked one.
 */
#include "kits/quest/demo/DemoInventory.h"

#include <algorithm>

#include "kits/quest/ObjectState.h"
#include "zun/core/Log.h"
#include "zun/scene/Sprite.h"

namespace kits {

ZUN_SCRIPT(DemoInventory)

namespace {
constexpr const char* kPickedRing = "Kits/Quest/Inventory/Picked";
constexpr double kFirstSlotX = -400;
}  // namespace

void DemoInventory::Init(zun::Object& object) {
    Script::Init(object);
    Rebuild();
}

std::vector<std::string> DemoInventory::GetTools() const {
    return object_->GetModel() ? object_->GetModel()->GetData()->GetValueArray("Tools") : std::vector<std::string>{};
}

void DemoInventory::SetTools(std::vector<std::string> tools) {
    if (object_->GetModel()) object_->GetModel()->GetData()->SetValueArray("Tools", std::move(tools));
    Rebuild();
}

bool DemoInventory::HasTool(const std::string& name) const {
    std::vector<std::string> tools = GetTools();
    return std::find(tools.begin(), tools.end(), name) != tools.end();
}

zun::ObjectPtr DemoInventory::GetTool(const std::string& name) const {
    for (const zun::ObjectPtr& icon : icons_)
        if (icon->GetName() == name) return icon;
    return nullptr;
}

void DemoInventory::AddTool(const std::string& name) {
    std::vector<std::string> tools = GetTools();
    // Copies are repeated names in the list; Rebuild draws one icon for all of them.
    tools.push_back(name);
    SetTools(std::move(tools));
    zun::Log("Inventory: " + name + " added");
}

void DemoInventory::RemoveTool(const std::string& name) {
    std::vector<std::string> tools = GetTools();
    std::erase(tools, name);
    // A picked_ left on a tool that is gone would still be reported by GetPickedTool, and would
    // ring the tool if it were added again.
    if (picked_ == name) picked_.reset();
    SetTools(std::move(tools));
    zun::Log("Inventory: " + name + " taken out");
}

void DemoInventory::DropTool(bool) {
    picked_.reset();
    Rebuild();
}

void DemoInventory::PickToolRequest(const std::string& name) {
    if (!HasTool(name)) return;
    picked_ = name;
    Rebuild();
}

void DemoInventory::OnIconDown(const std::string& name) {
    if (picked_ == name)
        DropTool(false);
    else
        PickToolRequest(name);
}

// Icons are the inventory's picture of its list: made again from it, and never saved themselves.
void DemoInventory::Rebuild() {
    for (const zun::ObjectPtr& icon : icons_) icon->Detach();
    icons_.clear();
    std::vector<std::string> shown;
    for (const std::string& name : GetTools())
        if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(name);
    zun::WeakObject inventory = object_->GetPtr();
    for (std::size_t slot = 0; slot < shown.size(); ++slot) {
        const std::string& name = shown[slot];
        zun::ObjectPtr icon = zun::CreateObject(kToolModels + name);
        // A tool whose icon cannot be made leaves its slot empty and the later ones do not move
        // up: slot 2 is at -400 + 110 * 2 = -180 either way.
        if (!icon) continue;
        icon->SetName(name);
        MarkUnsaved(*icon);
        icon->SetPosition({kFirstSlotX + kSlotSpacing * static_cast<double>(slot), 0});
        if (picked_ == name) {
            zun::ObjectPtr ring = zun::CreateObject(kPickedRing);
            if (ring) {
                ring->SetName("Picked");
                ring->AttachTo(*icon);
            }
        }
        // The inventory holds its icons in icons_, so their handlers hold it weakly; a strong
        // pointer would keep both alive through each other.
        icon->SetOnMouseDown([inventory, name](const zun::PointerEvent& event) {
            zun::ObjectPtr held = inventory.lock();
            if (auto* self = held ? held->GetScript<DemoInventory>() : nullptr; self && event.cursor == 0)
                self->OnIconDown(name);
        });
        icon->AttachTo(*object_);
        icons_.push_back(icon);
    }
}

}  // namespace kits
