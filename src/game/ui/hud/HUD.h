// The overlay above the home base ("UI/HUD", named "HUD"): the gem count, the three liquids with their capacity bars,
// the power balance, the battle score, the level counter and the player's store nickname. The lobby makes it hidden
// under its "HUDContainer", shows it with the home base and drives it only through the operations below. The final
// tour of the tutorial reaches the counters by path, so their names are fixed:
//   "ResourcesContainer" with "Gem", "RedLiquid", "GreenLiquid", "BlueLiquid", "Power";
//   "CommonContainer" with "BattleScore", "Level" and the text "PlayerName";
//   "HintContainer", under which hint bubbles hang.
// Collected resources fly as a burst of icons ("UI/HUD/<name>/Icon") from where they were collected into their
// counter; each icon lands with a sound.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kHUDModel = "UI/HUD";
inline constexpr const char* kResourcePlacedSound = "Sounds/resource_placed.ogg";

class HUD : public zun::Script {
public:
    using GetResourceCapacity = std::function<std::optional<double>(const std::string& resource_name)>;
    using PlaySound = std::function<void(const std::string& path)>;

    struct IconPosition {
        zun::Vector global;
        zun::Vector local;
    };

    // Puts the stored store nickname into "PlayerName"; without one the model's text stays.
    void Init(zun::Object& object) override;
    // Gives the liquid counters the hint container and the capacity query (the home base's capacity of a liquid).
    void SetupHUDResources(GetResourceCapacity get_resource_capacity);
    // The caption of the counter named `resource_name`, and a liquid's bar at value / capacity, within 0..1; a
    // capacity that is absent or 0 gives an empty bar.
    void UpdateResourceCaption(const std::string& resource_name, double value, std::optional<double> capacity);
    void UpdatePowerIndicators(double produced_power, double consumed_power, double required_power);
    // Flies ⌊value / 3⌋ icons (1 to 10) from the global position into the counter; `on_finish` once the last lands,
    // 0.1 · n + 1.5 s from now.
    void AddResourceFlyingAnimation(const std::string& resource_name, double value, zun::Vector from_global_position,
                                    std::function<void()> on_finish = {});
    // The battle score, level and name: hidden and silent while a full-screen menu is open.
    void SetCommonHUDEnabled(bool enabled);
    // Where the counter's icon stands; nothing when there is no such counter.
    std::optional<IconPosition> GetResourcePosition(const std::string& resource_name) const;
    // The counter object of a resource, in the container that holds it.
    zun::ObjectPtr GetCounter(const std::string& resource_name) const;

    // The landing sound goes through the sound manager; a test listens here instead.
    void SetSoundPlayer(PlaySound play_sound) { play_sound_ = std::move(play_sound); }

    // How many icons a burst of `value` flies.
    static int GetFlyingIconCount(double value);

private:
    void PlayLandingSound() const;

    PlaySound play_sound_;
};

}  // namespace game::ui
