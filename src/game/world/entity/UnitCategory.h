// What kind of thing a unit is on the base. The land rule reads islands and bridges, the island manager and the
// hovercraft parking find units by kind, and the destroy animation tells troops from buildings. A component sets its
// unit's category when it is bound.
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class UnitCategory { Island, Bridge, Building, Hovercraft, Troops, Obstacle, Resource };

// Nothing for a name that is no category.
std::optional<UnitCategory> FindCategory(std::string_view name);

}  // namespace game
