// The workshop raises the player's level of one attack-platform kind at a time: not a unit on the base, but the level
// at which every future troop of that kind is built. The upgrade runs against the wall clock over the next level's
// "UpgradingDuration", is saved with the workshop ("UpgradingStartTime", "UpgradingPlatform") and resumed on load;
// the player may cancel it or finish it at once. No notification is scheduled for it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/components/TimedServices.h"
#include "zun/data/DataStorage.h"

namespace game {

// The player's levels of the attack-platform kinds; the base owns them and stores every change.
struct AttackPlatformLevels {
    std::function<int(const std::string& kind)> GetPlatformLevel;
    std::function<void(const std::string& kind, int level)> SetPlatformLevel;
};

class Service_AttackUnitUpgrading : public Service_TimeDependent {
public:
    static constexpr std::string_view kName = "AttackUnitUpgrading";
    // Takes the presentation down without finishing; runs the completion it is given first.
    using Stop = std::function<void(std::function<void()> completion)>;
    struct Callbacks {
        // Start time, duration (seconds), kind, target level, natural end; returns the stop.
        std::function<Stop(ProcessTime start_time, double duration, const std::string& kind, int target_level,
                           std::function<void()> natural_end)>
            StartUpgrading;
        std::function<void()> OnUnitStateChange;
        std::function<zun::DataPtr(const std::string& kind, int level)> GetPlatformLevelData;
        std::function<AttackPlatformLevels()> PlayerAttackPlatform;
    };
    struct Upgrade {
        std::string kind;
        int level = 0;  // the player's level as it stands
    };

    explicit Service_AttackUnitUpgrading(Callbacks workshop);

    // Starts (no time: now, and saved) or resumes an upgrade of that kind. A kind already at its top level has
    // nothing to reach: the process ends at once, with the level unchanged.
    void Start(const std::string& kind, std::optional<ProcessTime> start_time = std::nullopt);
    void Cancel();
    // The level rises as at the natural end, and the presentation goes at once.
    void FinishUpgradeInstantly();
    // The kind being upgraded and the player's level of it; nothing while idle.
    std::optional<Upgrade> GetPlatform() const;
    void SetStartTime(std::optional<ProcessTime> start_time) { start_time_ = start_time; }
    std::optional<ProcessTime> GetUpgradingStartTime() const { return start_time_; }
    void SetPlatform(std::optional<std::string> kind) { kind_ = std::move(kind); }
    // Seconds to the next level of that kind; nothing at the top level.
    std::optional<double> GetDuration(const std::string& kind) const;

private:
    void OnNaturalEnd();
    // Raises the level unless the next one has no record; clears the process and saves.
    void Complete();
    void Clear();
    int GetLevel(const std::string& kind) const;

    Callbacks workshop_;
    std::optional<ProcessTime> start_time_;
    std::optional<std::string> kind_;
    Stop stop_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Once per loaded unit that has the service: resumes the upgrade its record holds.
void InitAttackUnitUpgrading(Service_AttackUnitUpgrading& service, const zun::DataStorage& record);

}  // namespace game
