// Mining is how an extractor is run from outside: the base's resource system starts it when the building is done or
// an upgrade ends, stops it while an upgrade runs, and collects on a tap. The extractor keeps no stock, only the
// moment mining counts from (and, while stopped, the moment it stopped); this service forwards to it and keeps the
// local notification that tells the player when the extractor will be full.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"

namespace game {

// What a collection yields: whole units of one liquid.
struct MinedAmount {
    double amount = 0;
    std::string resource;
};

class Service_Mining : public IService {
public:
    static constexpr std::string_view kName = "Mining";
    // Times are clock seconds; a start time may hold a fraction after a partial collection.
    struct Extractor {
        std::function<void(double time)> Start;
        std::function<void(double time)> Stop;
        std::function<std::optional<double>()> GetStartMiningTime;
        std::function<std::optional<double>()> GetFinishMiningTime;
        std::function<MinedAmount()> Collect;
        std::function<void(const std::string& name)> SetResourceName;
        std::function<std::string()> GetResourceName;
        // Units per second.
        std::function<double()> GetMiningSpeed;
        std::function<int()> GetCapacity;
    };

    explicit Service_Mining(Extractor extractor);

    // Mining counts from `time` (a stopped period does not count), and a new storage-full notification is scheduled;
    // an earlier one is not withdrawn.
    void Start(double time);
    // A second stop keeps the first stop time.
    void Stop(double time);
    // Withdraws the last storage-full notification and tells what is there to collect; the clock is not reset, the
    // caller restarts mining.
    MinedAmount Collect();
    void SetResourceName(const std::string& name);
    std::string GetResourceName() const;
    std::optional<double> GetStartMiningTime() const;
    std::optional<double> GetFinishMiningTime() const;
    double GetMiningSpeed() const;
    int GetCapacity() const;
    const std::optional<std::string>& GetNotificationId() const { return notification_id_; }

private:
    Extractor extractor_;
    std::optional<std::string> notification_id_;
};

// A resource deposit's service: which liquid an extractor built on it mines.
class Service_ResourceProvider : public IService {
public:
    static constexpr std::string_view kName = "ResourceProvider";
    explicit Service_ResourceProvider(std::function<std::string()> get_resource_name)
        : IService(std::string(kName)), get_resource_name_(std::move(get_resource_name)) {}
    std::string GetResourceName() const { return get_resource_name_ ? get_resource_name_() : std::string(); }

private:
    std::function<std::string()> get_resource_name_;
};

}  // namespace game
