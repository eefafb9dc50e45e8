// What the player sees of a selected unit: a caption over it with its name (and, for a platform, its level badge),
// its context menu under the base's screen layer, and a brightness pulse on the unit. Showing returns the function
// that hides it all again; the selection system holds that function until the selection ends.
#pragma once

#include <functional>

#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Base;

class SelectionInterface {
public:
    static constexpr const char* kCaptionModel = "Units/_Components/Common/SelectedUnitInterface/UnitCaption";
    static constexpr const char* kHighlightModel = "Units/_Components/Common/HighlightCircle";
    static constexpr const char* kSound = "Sounds/WindowAppear.ogg";
    static constexpr const char* kContextMenu = "SelectedUnitInterface";
    static constexpr const char* kHideTimeline = "UnitInterfaceHideTimeline";
    static constexpr double kCaptionRise = -200;
    static constexpr double kBadgeGap = 30;

    explicit SelectionInterface(Base& base) : base_(base) {}

    std::function<void()> ShowSelectedUnitInterface(const UnitObject& unit);
    // On the grid's top layer at the position plus the offset times the grid's scale, at a global scale.
    zun::ObjectPtr CreateCaption(zun::Vector global_position, zun::Vector offset, double with_scale);
    // A ring under the unit; the function takes it away.
    std::function<void()> SetUnitAsSelected(const UnitObject& unit);

private:
    Base& base_;
};

}  // namespace game
