// The choice among several units of the base on which a new building must stand (an extractor on one of the free
// deposits): a "Select" button over each, and the unit of the pressed button goes to the owner, which then destroys
// the menu. It lives on the grid's front air layer, so its buttons move with the world.
#pragma once

#include <functional>
#include <vector>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

class WorldSpaceUnitSelectMenu : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/WorldSpaceUnitSelectMenu";
    static constexpr const char* kButtonModel = "UI/WorldSpaceUnitSelectMenu/ButtonSelect";
    // A button stands this far above its unit.
    static constexpr double kButtonRise = 200;

    // One button per unit, in list order; a second call adds more.
    void Setup(const std::vector<zun::ObjectPtr>& units_to_select,
               std::function<void(const zun::ObjectPtr& unit)> unit_select_callback);
    // Takes the buttons and then the menu off the scene.
    void Destroy();

private:
    std::vector<zun::WeakObject> select_buttons_;
    std::function<void(const zun::ObjectPtr& unit)> unit_select_callback_;
};

}  // namespace game::ui
