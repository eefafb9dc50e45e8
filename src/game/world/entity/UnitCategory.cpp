/*
 * Finds a category by scanning one constant table that pairs each enum value with its name; the
 * match is exact and case-sensitive, so "island" or an empty name gives nothing.
 */
#include "game/world/entity/UnitCategory.h"

#include <array>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<UnitCategory, std::string_view>, 7> kCategoryNames{{
    {UnitCategory::Island, "Island"},
    {UnitCategory::Bridge, "Bridge"},
    {UnitCategory::Building, "Building"},
    {UnitCategory::Hovercraft, "Hovercraft"},
    {UnitCategory::Troops, "Troops"},
    {UnitCategory::Obstacle, "Obstacle"},
    {UnitCategory::Resource, "Resource"},
}};

}  // namespace

std::optional<UnitCategory> FindCategory(std::string_view name) {
    for (const auto& [value, category_name] : kCategoryNames)
        if (category_name == name) return value;
    return std::nullopt;
}

}  // namespace game
