// The one selected unit of a base. A tap on a selectable unit selects it (it pulses, and the base shows its caption,
// its context menu and its special area); a tap on the empty field, a menu action or the start of a drag deselects
// it. A tap that the input gate refuses (a tutorial step aimed at another unit) selects nothing. A tap on an extractor
// that has something to collect and room to put it is a collecting tap and selects nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/systems/MiningAccess.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

class System_SelectionByClick : public ISystem {
public:
    static constexpr std::string_view kName = "SelectionByClick";

    struct Callbacks {
        // Shows the selection and returns what takes it away again.
        std::function<std::function<void()>(const UnitObject& unit)> MarkUnitSelection;
        std::function<bool(const std::string& resource)> IsExistStoragesWithFreeAmount;
    };

    System_SelectionByClick(Callbacks callbacks, MiningAccess mining = MakeServiceMiningAccess());

    UnitObject GetSelectedUnit() const { return selected_unit_.lock(); }
    void UnitDeselect();

private:
    void OnClick(IService* service, const UnitObject& unit);
    bool IsCollectingTap(const UnitObject& unit) const;
    void UnitSelect(IService& service, const UnitObject& unit);

    Callbacks callbacks_;
    MiningAccess mining_;
    zun::WeakObject selected_unit_;
    std::weak_ptr<IService> selected_service_;
    std::function<void()> remove_marking_;
};

}  // namespace game
