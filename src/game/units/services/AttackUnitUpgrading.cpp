/*
 * Runs one attack-platform upgrade at a time and raises the player's level when it completes.
 * Start stores the kind and start time, then has the workshop's StartUpgrading callback show and
 * time the process. The natural end and FinishUpgradeInstantly both go through Complete, which
 * raises the level and then clears; Cancel only clears. InitAttackUnitUpgrading feeds a saved
 * upgrade back into Start with its old start time.
 */
#include "game/units/services/AttackUnitUpgrading.h"

#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

namespace {

constexpr std::string_view kUpgradingStartTime = "UpgradingStartTime";
constexpr std::string_view kUpgradingPlatform = "UpgradingPlatform";

}  // namespace

Service_AttackUnitUpgrading::Service_AttackUnitUpgrading(Callbacks workshop)
    : Service_TimeDependent(std::string(kName)), workshop_(std::move(workshop)) {}

// Without a levels source, or with one that lacks a getter, each kind counts as level 1.
int Service_AttackUnitUpgrading::GetLevel(const std::string& kind) const {
    AttackPlatformLevels levels =
        workshop_.PlayerAttackPlatform ? workshop_.PlayerAttackPlatform() : AttackPlatformLevels{};
    return levels.GetPlatformLevel ? levels.GetPlatformLevel(kind) : 1;
}

std::optional<double> Service_AttackUnitUpgrading::GetDuration(const std::string& kind) const {
    // The duration is read from the record of the level to be reached: at level 3 it comes from
    // record 4. No such record means that the kind is at its top.
    zun::DataPtr record =
        workshop_.GetPlatformLevelData ? workshop_.GetPlatformLevelData(kind, GetLevel(kind) + 1) : nullptr;
    if (!record) return std::nullopt;
    return static_cast<double>(record->GetInt("UpgradingDuration"));
}

std::optional<Service_AttackUnitUpgrading::Upgrade> Service_AttackUnitUpgrading::GetPlatform() const {
    if (!kind_) return std::nullopt;
    return Upgrade{.kind = *kind_, .level = GetLevel(*kind_)};
}

void Service_AttackUnitUpgrading::Start(const std::string& kind, std::optional<ProcessTime> start_time) {
    Service_TimeDependent::Start();
    const bool fresh = !start_time;
    const ProcessTime start = fresh ? toolbox::GetTimeInSeconds() : *start_time;
    // A resume holds them too (its loader has set them already), so that Cancel and the finishes find them.
    start_time_ = start;
    kind_ = kind;
    // Reported after the kind and start time are set, so the saved state holds both. A resume came
    // from such a state and has nothing new to report.
    if (fresh) {
        if (auto changed = workshop_.OnUnitStateChange) changed();
    }
    const std::optional<double> duration = GetDuration(kind);
    if (!duration) {
        // The modules menu may have raised the kind to its top meanwhile; nothing is left to upgrade.
        zun::Log("Workshop: " + kind + " has no level to upgrade to");
        Complete();
        return;
    }
    const int target_level = GetLevel(kind) + 1;
    auto start_upgrading = workshop_.StartUpgrading;
    if (!start_upgrading) return;
    // The timer may outlive the service; once alive_ has expired, the end is ignored.
    Stop stop = start_upgrading(start, *duration, kind, target_level, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) OnNaturalEnd();
    });
    // An upgrade whose time has already run out can end inside the call above. Clear has then
    // reset start_time_, and the stop is dropped because its process is over.
    if (start_time_) stop_ = std::move(stop);
}

void Service_AttackUnitUpgrading::OnNaturalEnd() {
    Complete();
}

// The level is read again here, not carried over from Start, so a kind raised from 2 to 3
// meanwhile goes on to 4, provided that record 4 exists. The level is set before Clear reports the
// change. When idle there is no kind, and nothing is raised.
void Service_AttackUnitUpgrading::Complete() {
    if (IsInProgress()) Service_TimeDependent::Finish();
    if (std::optional<Upgrade> upgrade = GetPlatform()) {
        const bool next_exists =
            workshop_.GetPlatformLevelData && workshop_.GetPlatformLevelData(upgrade->kind, upgrade->level + 1);
        AttackPlatformLevels levels =
            workshop_.PlayerAttackPlatform ? workshop_.PlayerAttackPlatform() : AttackPlatformLevels{};
        if (next_exists && levels.SetPlatformLevel) levels.SetPlatformLevel(upgrade->kind, upgrade->level + 1);
    }
    Clear();
}

void Service_AttackUnitUpgrading::Clear() {
    start_time_.reset();
    kind_.reset();
    if (auto changed = workshop_.OnUnitStateChange) changed();
}

void Service_AttackUnitUpgrading::FinishUpgradeInstantly() {
    Complete();
    // The stop follows Complete, so the workshop resets its menu when the upgrade is already
    // cleared. The empty completion adds no further step.
    if (Stop stop = std::exchange(stop_, nullptr)) stop(nullptr);
}

void Service_AttackUnitUpgrading::Cancel() {
    if (IsInProgress()) Service_TimeDependent::Finish();
    Clear();
    if (Stop stop = std::exchange(stop_, nullptr)) stop(nullptr);
}

void InitAttackUnitUpgrading(Service_AttackUnitUpgrading& service, const zun::DataStorage& record) {
    if (!record.HasValue(kUpgradingStartTime)) return;
    const std::optional<double> start = record.FindFloat(kUpgradingStartTime);
    const std::optional<std::string> kind = record.GetString(kUpgradingPlatform);
    // Both values are needed to resume: the kind selects the duration and the start time fixes how
    // much of it has passed.
    if (!start || !kind || kind->empty()) {
        zun::LogError("Workshop: a saved upgrade without its start or kind is dropped");
        return;
    }
    service.SetStartTime(static_cast<ProcessTime>(*start));
    service.SetPlatform(*kind);
    service.Start(*kind, static_cast<ProcessTime>(*start));
}

}  // namespace game
