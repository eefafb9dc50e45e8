// An extractor ("ExtractorBlue", "ExtractorGreen", "ExtractorRed") stands on a deposit and produces its liquid. It
// keeps no stock: it keeps the moment mining counts from and, while stopped, the moment it stopped, and works out the
// amount from the elapsed time, its level's "MiningSpeed" (units a second) and "Capacity" whenever asked. A collect
// icon over it shows when there is something to take. The base's resource system runs it through "Mining".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/services/Mining.h"

namespace game {

class Component_ExtractorPlatform : public BuildingPlatform {
public:
    static constexpr const char* kCollectIconModel = "Units/_Components/Common/CollectIcon";

    // The platform's Init, then the collect icon, hidden.
    void Init(zun::Object& object) override;
    void Bind(const PlatformCallbacks& unit) override;
    using BuildingPlatform::Bind;

    // floor(elapsed x speed), at most the capacity; elapsed runs to the stop time, or to now while mining.
    double GetMinedAmount() const;
    // Stored without saving; a time must be above 0. Schedules the icon's refreshes.
    void SetStartMiningTime(std::optional<double> time);
    std::optional<double> GetStartMiningTime() const { return start_mining_time_; }
    // Stored and saved.
    void SetFinishMiningTime(std::optional<double> time);
    std::optional<double> GetFinishMiningTime() const { return finish_mining_time_; }
    double GetMiningSpeed() const { return mining_speed_; }
    int GetCapacity() const { return capacity_; }
    const std::string& GetResourceName() const { return resource_name_; }
    // The mining state crosses to the new level's platform; its speed and capacity count from then on, also for
    // the time mined before.
    void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) override;
    // Shown only while mining is on, no construction runs and there is something to collect.
    void RefreshCollectIcon();
    zun::ObjectPtr GetCollectIcon() const { return collect_icon_; }

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    void AddBuildingServices() override;
    // With indent 0, after Bind.
    bool TakesPartInSpecialArea() const override { return false; }

private:
    void StartMining(double time);
    void StopMining(double time);
    MinedAmount Collect();
    void SetResourceName(const std::string& name);
    void SetCollectIconShown(bool shown);

    double mining_speed_ = 0.1;
    int capacity_ = 1000;
    std::optional<double> start_mining_time_;
    std::optional<double> finish_mining_time_;
    std::string resource_name_;
    zun::ObjectPtr collect_icon_;
};

}  // namespace game
