// The hover tower: a tower that floats, rising and sinking over twenty seconds while its shadow stretches and
// shrinks below it, and that shakes on every change of its hit points. It is no obstacle to landing (it takes no
// part in the no-landing area) and its path searches may cross cells without land.
#pragma once

#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"

namespace game {

class Component_HoverTowerPlatform : public BuildingPlatform {
public:
    static constexpr std::string_view kHoverAnimation = "HoverTowerAnimation";
    static constexpr std::string_view kShakeAnimation = "ShakeTowerAnimation";
    // Seconds of one rise or fall.
    static constexpr double kHoverHalfCycle = 10;

    // Cells without land cost 1; none is impassable.
    CellCosts GetPlatformCellCosts() const override;

    // Restarts the shake: n + 1 moves to random offsets of up to 5 units, the k-th (from 0) taking k·s² seconds
    // for a step s = 2 / (n + 1), then a return to the platform's position in 2 − 2s seconds. `n` is drawn from 4
    // to 8 unless given.
    void StartShake(std::optional<int> n = std::nullopt);

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    // "PathFinding" through the unit's path search.
    void AddMovementServices() override;
    // The hover cycle and the shake on every hit-point change.
    void StartBuildingAnimations() override;
    bool TakesPartInSpecialArea() const override { return false; }

private:
    void StartHover();
};

}  // namespace game
