// What a building test stands on: the platform tests' application and owner, with a handler for every button of the
// buildings' menus that records its presses, and buildings assembled from their real models as the unit factory
// assembles them.
#pragma once

#include <string>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"

namespace game::testing {

class BuildingTest : public PlatformTest {
protected:
    struct Press {
        std::string button;
        UnitObject unit;
    };

    UnitObject MakeBuilding(const std::string& platform, int level) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        object->AttachTo(Root());
        Unit* unit = GetUnit(object);
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.GetUnitMenuButtonsHandlers = [this] { return Handlers(); };
        unit->Bind(std::move(callbacks));
        auto component = unit->AddPlatformOfLevel(platform, level);
        return object;
    }

    static std::vector<std::string> Menu(const UnitObject& unit) {
        std::vector<std::string> names;
        if (auto platform = PlatformOf(unit))
            if (auto* selection = platform->GetService<Service_SelectionByClick>())
                for (const auto& button : selection->GetInterfaceButton()) names.push_back(button.name);
        return names;
    }

    std::vector<Press> presses;

private:
    UnitMenuHandlers Handlers() {
        UnitMenuHandlers handlers;
        for (const char* name : {menu_buttons::kInfoButton, menu_buttons::kUnitRemove, menu_buttons::kRollingUI,
                                 menu_buttons::kUpgradeUnitUI, menu_buttons::kUnitDesignUI, menu_buttons::kEngineerUI,
                                 menu_buttons::kCancelConstruction, menu_buttons::kInstantConstruction,
                                 menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade}) {
            handlers.Add(name, [this, name](const UnitObject& unit) { presses.push_back({name, unit}); });
        }
        return handlers;
    }
};

}  // namespace game::testing
