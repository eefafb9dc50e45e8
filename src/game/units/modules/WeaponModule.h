// The frame that every weapon module stands on. A weapon is the script of its module object
// ("Units/_Components/Modules/<Name>"): a class `Component_<Name>` derived from `WeaponModule`, registered with
// `ZUN_SCRIPT(Component_<Name>)` in its own .cpp and named by the `Script` attribute of its model. Adding a weapon is
// that one file pair (and its model's script name); nothing shared changes.
//
// While a weapon is switched on it holds, in its own service map, a "TargetAcquirer" (a fresh flag set, empty), in
// all cases but the drones' gun a "TargetFilter" (by default: the candidate belongs to another owner), and a
// "Shooting" service built from its current level record, with its "Reloading" update on the module object. Switching
// it off removes all of these; the "Rotation" service and the model's tags stay. The battle system sets the targets;
// the shooting service turns the module, waits for range and reload and reports each possible shot, which the frame
// hands to the unit's shot queue with the weapon's queue delay and its name. A weapon mounted after its unit was made
// (a redesign, an upgrade) has no queue callback and fires at once.
//
// A weapon supplies its shot (`ShootAt`) and, where it departs from the frame, its settings, its filter or the
// order of its services. Level-record keys are read with the type that the weapon's row of `kModuleLevelKeys` gives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/units/services/combat/Shooting.h"
#include "game/world/components/ObjectModule.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/UnitObject.h"

namespace game {

// ---- The level-record keys of the modules and the type each module reads them as: the same key ("MinRange",
// "Damage") is a whole number for some modules and a real for others.
enum class LevelValueType { Whole, Real };
struct LevelKey {
    std::string_view key;
    LevelValueType type;
};
struct ModuleLevelKeys {
    std::string_view module;
    std::vector<LevelKey> keys;
    // Seconds between the queued shots of like modules on one unit; none: the weapon fires at once, unqueued.
    std::optional<double> queue_delay;
};
// Every weapon, and the utility modules that read numbers.
const std::vector<ModuleLevelKeys>& GetModuleLevelKeys();
const ModuleLevelKeys* FindModuleLevelKeys(std::string_view module);
// The key as the module's row types it: a whole number keeps its whole part only. Asserts that the row lists the key;
// an unlisted key reads as a real.
double ReadModuleLevelValue(const zun::DataStorage& record, std::string_view module, std::string_view key);

class WeaponModule : public ObjectModule {
public:
    // The sound of a firing gun: one of every 7 shots is silent.
    static constexpr int kShotSoundsBeforeSilence = 6;

    void Init(zun::Object& object) override;
    // The unit's shot queue (Unit::SetupShootingManager).
    void SetOnReadyToShoot(ReadyToShoot callback) override { on_ready_to_shoot_ = std::move(callback); }
    bool HasOnReadyToShoot() const { return static_cast<bool>(on_ready_to_shoot_); }

    // The services while enabled; nothing otherwise.
    Service_Shooting* GetShooting() const { return GetService<Service_Shooting>(); }
    Service_TargetAcquirer* GetTargetAcquirer() const { return GetService<Service_TargetAcquirer>(); }
    Service_TargetFilter* GetTargetFilter() const { return GetService<Service_TargetFilter>(); }

    // The frame's reading of the level record, as the shooting service gets it.
    struct Settings {
        double min_range = 0;
        double max_range = 0;
        double bullet_reload_time = 0;  // seconds between two shots of a magazine ("RateOfFire")
        double magazine_size = 1;       // shots ("BulletsCount" or "ClipSize")
        double magazine_reload_time = 0;
        std::function<void()> reload_animation;
        // The shooting service re-checks the weapon's own filter at every check (ElectromagneticBomb, Healer).
        bool recheck_with_filter = false;
    };

protected:
    // Acquirer, filter, shooting service, in this order. Weapons that order them otherwise override it and call the
    // three steps themselves; Disable then removes whatever is there.
    void Enable() override;
    void Disable() override;

    // ---- What a weapon gives
    // The shot at the target, the shooting policy. The target is held for the call; a shot that lands later keeps
    // it (and this module) alive until it has landed.
    virtual void ShootAt(const UnitObject& target) = 0;
    // The filter's predicate; none: no "TargetFilter" (the drones' gun). By default: another owner.
    virtual std::optional<TargetPredicate> MakeTargetPredicate();
    // By default "MinRange", "MaxRange", "RateOfFire", "BulletsCount" (or "ClipSize") and "ClipReloadTime", each read
    // as the weapon's row types it. Weapons with fixed cooldowns (DoomLaser, MicrowaveEmitter) give their own.
    virtual Settings ReadSettings() const;

    // ---- The steps of enabling and disabling
    void AddTargetAcquirerService();
    void AddTargetFilterService();
    void AddShootingService();
    // Removes "TargetAcquirer", "TargetFilter", "Shooting" and the "Reloading" update, each when present.
    void RemoveWeaponServices();

    // ---- Helpers for the weapons
    // The level-record key as this weapon's row types it.
    double LevelValue(std::string_view key) const;
    // The candidate's owner differs from the owner of this module's unit (a plain inequality: an unset owner is an
    // owner of its own).
    bool IsOtherOwner(const UnitObject& candidate) const;
    // Counts a shot of a gun that thins out its sound; false for the silent 7th.
    bool CountShotSound();
    // On the game's root object, with a pitch drawn from [min_pitch, max_pitch).
    void PlayShotSound(const std::string& path, double min_pitch, double max_pitch) const;
    // The queue delay of this weapon's row; none when it fires unqueued.
    std::optional<double> GetQueueDelay() const;

private:
    void OnShotPossible(ShootIfCan shoot_if_can, ShootNow shoot);

    ReadyToShoot on_ready_to_shoot_;
    int shoot_sound_skip_counter_ = 0;
};

}  // namespace game
