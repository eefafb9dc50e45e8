// The player's clicks and drags on the base, as the base's input hands them to its systems.
#pragma once

#include <string_view>

#include "game/world/entity/UnitObject.h"

namespace game {

class IService;

struct OnBaseEmptyFieldMouseUp {
    static constexpr std::string_view kName = "OnBaseEmptyFieldMouseUp";
};
struct OnEmptyClick {
    static constexpr std::string_view kName = "OnEmptyClick";
};
struct OnUnitClick {
    static constexpr std::string_view kName = "OnUnitClick";
    IService* service = nullptr;  // "SelectionByClick" or "Mining"
    UnitObject unit;
};
struct UnitMouseDown {
    static constexpr std::string_view kName = "UnitMouseDown";
    IService* drag_and_drop = nullptr;
    UnitObject unit;
};
struct UnitMouseUp {
    static constexpr std::string_view kName = "UnitMouseUp";
};

}  // namespace game
