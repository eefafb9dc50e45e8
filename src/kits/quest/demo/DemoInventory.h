// The demo quest's inventory: a strip along the bottom of the picture with one icon per tool held. A tap on an icon
// picks that tool (a ring marks it) or lets it go again. The list of tools lives in the model "Inventory", which the
// quest saves with its progress, together with the applications left of tools that last several.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kits/quest/Quest.h"

namespace kits {

class DemoInventory : public zun::Script, public IInventory {
public:
    static constexpr const char* kToolModels = "Kits/Quest/Tools/";
    static constexpr double kSlotSpacing = 110;

    void Init(zun::Object& object) override;

    void DropTool(bool wrong) override;
    void PickToolRequest(const std::string& name) override;

    const std::optional<std::string>& GetPickedTool() const { return picked_; }
    bool HasTool(const std::string& name) const;
    // The icon of the tool, or nothing.
    zun::ObjectPtr GetTool(const std::string& name) const;
    // One more copy of the tool, and taking all copies of it out.
    void AddTool(const std::string& name);
    void RemoveTool(const std::string& name);

private:
    std::vector<std::string> GetTools() const;
    void SetTools(std::vector<std::string> tools);
    void Rebuild();
    void OnIconDown(const std::string& name);

    std::optional<std::string> picked_;
    std::vector<zun::ObjectPtr> icons_;
};

}  // namespace kits
