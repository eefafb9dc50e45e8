/*
 * Turns a module's level record into a running weapon. Enabling builds an acquirer, a filter and a
 * shooting service; the shooting service calls back into the module, which either fires through
 * ShootAt or passes the shot to the unit's queue. A static table of keys decides how each number
 * is read and how long queued shots are spaced. The callbacks hold the module weakly, because the
 * services that store them belong to the module itself.
 */
#include "game/units/modules/WeaponModule.h"

#include <algorithm>

#include "game/common/Sounds.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr std::string_view kReloading = "Reloading";
constexpr auto I = LevelValueType::Whole;
constexpr auto R = LevelValueType::Real;

// Each row gives the module's name, its typed keys and its queue delay. The types matter: Damage
// is whole for Mortar but real for Laser, so the same stored number can yield different damage. A
// key that a module reads has to be listed in its row, or ReadModuleLevelValue asserts.
std::vector<ModuleLevelKeys> MakeModuleLevelKeys() {
    return {
        {"AimedMissileLauncher",
         {{"MinRange", I}, {"MaxRange", I}, {"Damage", R}, {"RateOfFire", R}, {"ClipSize", R}, {"ClipReloadTime", R}},
         0.5},
        {"DoomLaser",
         {{"MinRange", R}, {"MaxRange", R}, {"MinDamage", R}, {"MaxDamage", R}, {"TimeToCharge", R}},
         0.01},
        {"DroneSpawner",
         {{"MinRange", I}, {"MaxRange", I}, {"RateOfFire", I}, {"BulletsCount", I}, {"ClipReloadTime", I}},
         std::nullopt},
        {"ElectromagneticBomb",
         {{"MinRange", I},
          {"MaxRange", I},
          {"Damage", I},
          {"DamageRadius", I},
          {"RateOfFire", R},
          {"BulletsCount", I},
          {"ClipReloadTime", R},
          {"BulletVelocity", I}},
         0.5},
        {"Flamethrower",
         {{"MinRange", I},
          {"MaxRange", I},
          {"Damage", R},
          {"DamageRadius", I},
          {"RateOfFire", R},
          {"ClipSize", R},
          {"ClipReloadTime", R}},
         0.01},
        {"Healer",
         {{"MinRange", I},
          {"MaxRange", I},
          {"HealingPoints", I},
          {"RateOfFire", R},
          {"BulletsCount", I},
          {"ClipReloadTime", R}},
         0.1},
        {"Laser",
         {{"MinRange", R},
          {"MaxRange", R},
          {"Damage", R},
          {"RateOfFire", R},
          {"BulletsCount", I},
          {"ClipReloadTime", R}},
         0.2},
        {"MicrowaveEmitter", {{"MinRange", R}, {"MaxRange", R}, {"BounceCount", I}, {"BounceRange", I}}, 0.037},
        {"MiniGun",
         {{"Damage", R},
          {"MinRange", R},
          {"MaxRange", R},
          {"RateOfFire", R},
          {"BulletsCount", R},
          {"ClipReloadTime", R}},
         0.037},
        {"Mortar",
         {{"MinRange", I},
          {"MaxRange", I},
          {"Damage", I},
          {"DamageRadius", I},
          {"RateOfFire", R},
          {"BulletsCount", I},
          {"ClipReloadTime", R},
          {"BulletVelocity", I}},
         0.5},
        {"PurpleGun",
         {{"MinRange", I},
          {"MaxRange", I},
          {"Damage", I},
          {"RateOfFire", R},
          {"BulletsCount", I},
          {"ClipReloadTime", R},
          {"BulletVelocity", I}},
         0.05},
        {"TeslaCannon",
         {{"Damage", R},
          {"MinRange", R},
          {"MaxRange", R},
          {"RateOfFire", R},
          {"BulletsCount", R},
          {"ClipReloadTime", R},
          {"BounceCount", I},
          {"BounceRange", I}},
         0.037},
        {"Tornado",
         {{"MinRange", I},
          {"MaxRange", I},
          {"Damage", R},
          {"RateOfFire", R},
          {"ClipSize", R},
          {"ClipReloadTime", R},
          {"DamageRadius", I}},
         0.5},
        {"YellowGun",
         {{"Damage", R},
          {"MinRange", R},
          {"MaxRange", R},
          {"RateOfFire", R},
          {"BulletsCount", R},
          {"ClipReloadTime", R}},
         0.037},
        // The utility modules that read numbers.
        {"LocalRepair", {{"CycleDuration", R}, {"HPRecoveryPerCycle", I}}, std::nullopt},
        {"MovementBoost", {{"SpeedMulitplier", R}}, std::nullopt},
        {"Suicide", {{"DamageRadius", I}, {"Damage", I}}, std::nullopt},
        {"PowerShield", {{"HP", R}, {"MaxHP", R}, {"RegenerationSpeed", R}}, std::nullopt},
        {"Ray",
         {{"Duration", R},
          {"Cooldown", R},
          {"Damage", R},
          {"DamageRadius", R},
          {"FiringDuration", R},
          {"RayHeight", R}},
         std::nullopt},
        {"Stealth", {{"Duration", I}}, std::nullopt},
    };
}

}  // namespace

// Built at the first call and constant from then on, so the row pointers that FindModuleLevelKeys
// hands out stay valid while the program runs.
const std::vector<ModuleLevelKeys>& GetModuleLevelKeys() {
    static const std::vector<ModuleLevelKeys> table = MakeModuleLevelKeys();
    return table;
}

// Gives null for a module without a row; the callers below test for that. The search is linear and
// the name must match exactly, including case.
const ModuleLevelKeys* FindModuleLevelKeys(std::string_view module) {
    const auto& table = GetModuleLevelKeys();
    auto it =
        std::find_if(table.begin(), table.end(), [&](const ModuleLevelKeys& row) { return row.module == module; });
    return it == table.end() ? nullptr : &*it;
}

// Looks up the module's row, then the key in it, and lets the type found there choose the getter.
// A stored 12.7 under Damage gives 12 for Mortar and 12.7 for Laser.
double ReadModuleLevelValue(const zun::DataStorage& record, std::string_view module, std::string_view key) {
    const ModuleLevelKeys* row = FindModuleLevelKeys(module);
    const LevelKey* found = nullptr;
    if (row) {
        auto it =
            std::find_if(row->keys.begin(), row->keys.end(), [&](const LevelKey& item) { return item.key == key; });
        if (it != row->keys.end()) found = &*it;
    }
    zun::Assert(found != nullptr, std::string(module) + " reads no level key " + std::string(key));
    // The pointer is tested again so that a key without an entry falls through to the real reading
    // should the assertion return.
    if (found && found->type == LevelValueType::Whole) return static_cast<double>(record.GetInt(key));
    return record.GetFloat(key);
}

// ---- WeaponModule

void WeaponModule::Init(zun::Object& object) {
    ObjectModule::Init(object);
    // Starts the count afresh, so the first six shots after initialisation are heard.
    shoot_sound_skip_counter_ = 0;
}

void WeaponModule::Enable() {
    AddTargetAcquirerService();
    AddTargetFilterService();
    AddShootingService();
}

void WeaponModule::Disable() {
    RemoveWeaponServices();
}

// The predicate ends up in a service that this module owns; a strong pointer in it would form a
// cycle and keep the module alive. Once the module is gone, the predicate rejects every candidate.
std::optional<TargetPredicate> WeaponModule::MakeTargetPredicate() {
    // Cast once: a target search asks this of every unit of the base.
    std::weak_ptr<WeaponModule> weak = std::dynamic_pointer_cast<WeaponModule>(weak_from_this().lock());
    return [weak](const UnitObject& candidate) {
        auto held = weak.lock();
        return held && held->IsOtherOwner(candidate);
    };
}

// Reads the settings under the common key names. DoomLaser and MicrowaveEmitter have no RateOfFire
// in their rows, so this default would trip the assertion for them and they need an override.
WeaponModule::Settings WeaponModule::ReadSettings() const {
    const ModuleLevelKeys* row = FindModuleLevelKeys(GetName());
    auto has = [row](std::string_view key) {
        return row &&
               std::any_of(row->keys.begin(), row->keys.end(), [key](const LevelKey& item) { return item.key == key; });
    };
    Settings settings;
    settings.min_range = LevelValue("MinRange");
    settings.max_range = LevelValue("MaxRange");
    settings.bullet_reload_time = LevelValue("RateOfFire");
    // The row decides which name holds the magazine size: Tornado, Flamethrower and
    // AimedMissileLauncher list ClipSize, the others that use this reading list BulletsCount.
    // Asking the row first avoids reading an unlisted key.
    settings.magazine_size = LevelValue(has("ClipSize") ? "ClipSize" : "BulletsCount");
    settings.magazine_reload_time = LevelValue("ClipReloadTime");
    return settings;
}

void WeaponModule::AddTargetAcquirerService() {
    AddService(std::make_shared<Service_TargetAcquirer>(std::make_shared<Flagger>()));
}

// Without a predicate no filter service is added, and GetTargetFilter then gives null.
void WeaponModule::AddTargetFilterService() {
    std::optional<TargetPredicate> predicate = MakeTargetPredicate();
    if (predicate) AddService(std::make_shared<Service_TargetFilter>(std::move(*predicate)));
}

// Wires the module into a new shooting service. Ranges and reload times are copied from the level
// record here, so a changed record reaches them at the next enabling, whereas LevelValue calls
// made inside a shot read the record of that moment.
void WeaponModule::AddShootingService() {
    zun::Object* object = GetObject();
    if (!object) return;
    const Settings settings = ReadSettings();
    std::weak_ptr<IComponent> weak = weak_from_this();
    // Each callback locks the module for its own duration and falls back to an empty result, or
    // does nothing, when the module no longer exists.
    auto self = [weak] { return std::dynamic_pointer_cast<WeaponModule>(weak.lock()); };

    // A fresh update at every enabling; the update is a component of this module's own object.
    zun::Object* owner = object;
    // The reload policy supplies the update function and this hook puts it on the module object
    // under a fixed name.
    auto setup_update = [owner](ReloadPolicy::Update update) {
        owner->AddComponent<zun::CustomUpdate>(std::string(kReloading), std::move(update));
    };
    auto reload = std::make_shared<MagazineReload>(setup_update, settings.bullet_reload_time, settings.magazine_size,
                                                   settings.magazine_reload_time, settings.reload_animation);
    // The position is asked for through a callback instead of being stored, so the range check
    // follows a unit that moves.
    auto range = std::make_shared<RangePolicy>(
        settings.min_range, settings.max_range,
        [self] {
            auto held = self();
            return held ? held->GetUnitPosition() : zun::Vector{};
        },
        [](zun::Vector position, zun::Vector from, double min_range, double max_range) {
            return CanReach(position, from, min_range, max_range);
        });

    ShootingCommonFunctions common = GetShootingServiceCommonFunctions(*this, [self] {
        auto held = self();
        return held ? held->GetUnitPosition() : zun::Vector{};
    });
    // Stays empty unless the settings ask for the second check, in which case the service receives
    // a working predicate.
    TargetPredicate recheck;
    if (settings.recheck_with_filter) {
        recheck = [self](const UnitObject& target) {
            auto held = self();
            // The filter is looked up at each check, not captured, so a removed or replaced filter
            // leaves no dangling pointer. With no filter the target passes.
            Service_TargetFilter* filter = held ? held->GetTargetFilter() : nullptr;
            return !filter || filter->DoesTargetMeetRequirements(target);
        };
    }
    AddService(std::make_shared<Service_Shooting>(Service_Shooting::Arguments{
        .GetUnit =
            [self] {
                auto held = self();
                return held ? held->GetUnit() : UnitObject{};
            },
        .range_policy = std::move(range),
        .shooting_policy =
            [self](const UnitObject& target) {
                // Held for the shot: a shot may disable this module or destroy its unit.
                if (auto held = self()) held->ShootAt(target);
            },
        .reload_policy = std::move(reload),
        .OnReadyToShoot =
            [self](ShootIfCan shoot_if_can, ShootNow shoot) {
                if (auto held = self()) held->OnShotPossible(std::move(shoot_if_can), std::move(shoot));
            },
        .AddAction = std::move(common.AddAction),
        .GetUnitPosition = std::move(common.GetUnitPosition),
        .GetAngle = std::move(common.GetAngle),
        .SetTargetAngle = std::move(common.SetTargetAngle),
        .PassTargetFilter = std::move(recheck),
    }));
}

void WeaponModule::RemoveWeaponServices() {
    GetServices().Remove(Service_TargetAcquirer::kName);
    GetServices().Remove(Service_TargetFilter::kName);
    // With an object at hand, the shared helper clears the shooting service together with what it
    // placed on the object. Without one, just the entry in the service map is left to remove.
    if (zun::Object* object = GetObject()) {
        RemoveShootingService(*object);
    } else {
        GetServices().Remove(Service_Shooting::kName);
    }
}

void WeaponModule::OnShotPossible(ShootIfCan shoot_if_can, ShootNow shoot) {
    const std::optional<double> delay = GetQueueDelay();
    // Unqueued weapons, and weapons mounted after their unit was made, fire at once.
    if (!delay || !on_ready_to_shoot_) {
        if (shoot) shoot();
        return;
    }
    // Called through a copy, because the callback may replace the member, or end this module,
    // while it is still running.
    ReadyToShoot callback = on_ready_to_shoot_;
    callback(ShotRequest{.check_and_shoot = std::move(shoot_if_can),
                         .shoot = std::move(shoot),
                         .delay = *delay,
                         .component_name = GetName()});
}

// A missing record yields 0 if the assertion returns, so callers get a number in either case.
double WeaponModule::LevelValue(std::string_view key) const {
    const zun::DataPtr& record = GetModuleLevelData();
    zun::Assert(record != nullptr, "a weapon without its level record");
    return record ? ReadModuleLevelValue(*record, GetName(), key) : 0.0;
}

// False when either unit is missing, so a module that has lost its unit treats nobody as a target.
bool WeaponModule::IsOtherOwner(const UnitObject& candidate) const {
    Unit* other = game::GetUnit(candidate);
    // Held in a local so that the raw unit pointer taken from it stays valid through the
    // comparison.
    UnitObject own_object = GetUnit();
    Unit* own = game::GetUnit(own_object);
    if (!other || !own) return false;
    return other->GetOwner() != own->GetOwner();
}

// Shots one to six raise the counter to 6 and return true; the seventh makes it 7, resets it to 0
// and returns false, and the eighth is heard again.
bool WeaponModule::CountShotSound() {
    ++shoot_sound_skip_counter_;
    if (shoot_sound_skip_counter_ <= kShotSoundsBeforeSilence) return true;
    shoot_sound_skip_counter_ = 0;
    return false;
}

// The sound is tied to the game's object and not to the module, so a landing can still be heard
// after its launcher has been destroyed.
void WeaponModule::PlayShotSound(const std::string& path, double min_pitch, double max_pitch) const {
    zun::Application& application = zun::GetApplication();
    const double pitch = application.GetRandom().Real(min_pitch, max_pitch);
    PlayAudio(path, application.GetGame(), zun::SoundGroup::Sound, false, pitch);
}

// No row and a row without a delay give the same empty result, and OnShotPossible then fires
// directly.
std::optional<double> WeaponModule::GetQueueDelay() const {
    const ModuleLevelKeys* row = FindModuleLevelKeys(GetName());
    return row ? row->queue_delay : std::nullopt;
}

}  // namespace game
