/*
 * Reads and changes records inside the owner's holdings through two helpers: one fetches a whole
 * holding, the other a record in it that must carry a given value. A change is written into the
 * record, and the holding it belongs to is then passed to the owner's Set, so each changing method
 * keeps the holding it fetched until that call. The shelve also stores a count of occupied slots
 * beside its platforms, and adding or removing a platform moves both together.
 */
#include "game/base/PlayerHoldings.h"

#include "game/base/UnitData.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"

namespace game {

namespace {
constexpr std::string_view kLevel = "Level";
constexpr std::string_view kUnlocked = "Unlocked";
constexpr std::string_view kCollected = "Collected";
constexpr std::string_view kTotalSlots = "TotalSlots";
constexpr std::string_view kOccupiedSlots = "OccupiedSlots";

// A missing holding is a broken precondition. Where the assertion lets execution continue, the
// caller gets an empty storage instead of null, so it can be dereferenced.
zun::DataPtr Holding(const OwnerAttributes& attributes, std::string_view name) {
    zun::DataPtr holding = attributes.Get(name);
    zun::Assert(holding != nullptr, "the owner's attributes lack a holding");
    return holding ? holding : zun::DataStorage::Create();
}

// The key is the value the caller is about to read or replace, so a record that lacks it is caught
// here. The fallback record is not attached to the holding.
zun::DataPtr RecordWith(const zun::DataPtr& holding, const std::string& name, std::string_view key) {
    zun::DataPtr record = holding->GetData(name);
    zun::Assert(record && record->HasValue(key), "the holding has no such record or value");
    return record ? record : zun::DataStorage::Create();
}
}  // namespace

zun::DataPtr PlayerAttackPlatform::GetAll() const {
    return Holding(attributes_, holding_names::kAttackPlatforms);
}

zun::DataPtr PlayerAttackPlatform::Record(const std::string& platform) const {
    return RecordWith(GetAll(), platform, kLevel);
}

int PlayerAttackPlatform::GetPlatformLevel(const std::string& platform) const {
    return static_cast<int>(Record(platform)->GetInt(kLevel));
}

// The record lives inside `all`, so writing to it changes what is handed back. Going from level 3
// to 4 passes; setting 3 again trips the assertion.
bool PlayerAttackPlatform::SetPlatformLevel(const std::string& platform, int level) {
    zun::DataPtr all = GetAll();
    zun::DataPtr record = RecordWith(all, platform, kLevel);
    zun::Assert(record->GetInt(kLevel) != level, "the platform is at that level already");
    record->Set(kLevel, level);
    attributes_.Set(holding_names::kAttackPlatforms, all);
    return true;
}

// Unlike RecordWith, this asserts nothing about the module itself: an unknown name comes back as
// null, which IsModuleUnlocked relies on.
zun::DataPtr PlayerModules::Record(const std::string& module) const {
    return Holding(attributes_, holding_names::kModules)->GetData(module);
}

void PlayerModules::Save(const zun::DataPtr& modules) {
    attributes_.Set(holding_names::kModules, modules);
}

bool PlayerModules::UnlockModuleRequest(const std::string& module) {
    zun::DataPtr modules = Holding(attributes_, holding_names::kModules);
    zun::DataPtr record = RecordWith(modules, module, kUnlocked);
    zun::Assert(!record->GetBool(kUnlocked), "the module is unlocked already");
    record->Set(kUnlocked, true);
    Save(modules);
    return true;
}

// An unknown module counts as locked.
bool PlayerModules::IsModuleUnlocked(const std::string& module) const {
    zun::DataPtr record = Record(module);
    return record && record->GetBool(kUnlocked);
}

int PlayerModules::GetModuleLevel(const std::string& module) const {
    return static_cast<int>(RecordWith(Holding(attributes_, holding_names::kModules), module, kLevel)->GetInt(kLevel));
}

int PlayerModules::GetCollectedModuleCards(const std::string& module) const {
    zun::DataPtr record = RecordWith(Holding(attributes_, holding_names::kModules), module, kCollected);
    return static_cast<int>(record->GetInt(kCollected));
}

// Adds to the stored count, where SetCollectedModuleCards replaces it: 12 cards and a quantity of
// 3 give 15.
bool PlayerModules::SetCollectedModuleCardsBy(const std::string& module, int quantity) {
    zun::Assert(quantity > 0, "cards are added one or more at a time");
    zun::DataPtr modules = Holding(attributes_, holding_names::kModules);
    zun::DataPtr record = RecordWith(modules, module, kCollected);
    record->Set(kCollected, record->GetInt(kCollected) + quantity);
    Save(modules);
    return true;
}

// The value is stored as given, zero included, which suits resetting or lowering the count; only
// the record's existence is asserted.
bool PlayerModules::SetCollectedModuleCards(const std::string& module, int value) {
    zun::DataPtr modules = Holding(attributes_, holding_names::kModules);
    RecordWith(modules, module, kCollected)->Set(kCollected, value);
    Save(modules);
    return true;
}

bool PlayerModules::UpdateModuleLevel(const std::string& module, int level) {
    zun::DataPtr modules = Holding(attributes_, holding_names::kModules);
    zun::DataPtr record = RecordWith(modules, module, kLevel);
    zun::Assert(record->GetInt(kLevel) != level, "the module is at that level already");
    record->Set(kLevel, level);
    Save(modules);
    return true;
}

// An empty clock falls back to the toolbox's time, so callers can pass their own clock to get
// predictable ids.
PlayerShelve::PlayerShelve(OwnerAttributes attributes, Now now)
    : attributes_(std::move(attributes)), now_(now ? std::move(now) : Now(toolbox::GetTimeInSeconds)) {}

zun::DataPtr PlayerShelve::GetShelveData() const {
    return Holding(attributes_, holding_names::kShelve);
}

int PlayerShelve::GetTotalSlots() const {
    return static_cast<int>(GetShelveData()->GetInt(kTotalSlots));
}

int PlayerShelve::GetOccupiedSlots() const {
    return static_cast<int>(GetShelveData()->GetInt(kOccupiedSlots));
}

// Can be negative, since adding does not require a free slot: 5 slots in total with 6 occupied
// give -1.
int PlayerShelve::GetFreeSlotsQuantity() const {
    return GetTotalSlots() - GetOccupiedSlots();
}

std::vector<PlayerShelve::Entry> PlayerShelve::GetShelvePlatformsSchemeList() const {
    std::vector<Entry> entries;
    zun::DataPtr shelve = GetShelveData();
    // Platforms are nested data keyed by id, while the slot counts lie in the same storage as
    // plain integers and are not part of this walk.
    for (const std::string& id : shelve->GetDataKeys()) {
        entries.push_back({id, ReadSchemeRecord(*shelve->GetData(id), /*with_level=*/true)});
    }
    return entries;
}

// The count is stored, not derived from the platforms, so it must change in the same operation
// that adds or removes a record. The caller hands the shelve back.
void PlayerShelve::IncreaseOccupiedSlots(zun::DataStorage& shelve) {
    shelve.Set(kOccupiedSlots, shelve.GetInt(kOccupiedSlots) + 1);
}

void PlayerShelve::DecreaseOccupiedSlots(zun::DataStorage& shelve) {
    shelve.Set(kOccupiedSlots, shelve.GetInt(kOccupiedSlots) - 1);
}

std::string PlayerShelve::AddPlatform(const UnitScheme& scheme, const std::function<void()>& remove_unit_from_base) {
    zun::DataPtr shelve = GetShelveData();
    IncreaseOccupiedSlots(*shelve);
    // Ids must be unique within the shelve, or the new record would overwrite an older platform.
    // At second 1000, with "1000" and "1001" taken, the id becomes "1002".
    std::int64_t seconds = now_();
    while (shelve->HasData(std::to_string(seconds))) ++seconds;
    std::string id = std::to_string(seconds);
    shelve->SetData(id, WriteSchemeRecord(scheme, /*with_level=*/true));
    attributes_.Set(holding_names::kShelve, shelve);
    // Runs after the shelve has been handed back, so the platform is already on the shelve when
    // its unit leaves the base. An empty callback is skipped.
    if (remove_unit_from_base) remove_unit_from_base();
    return id;
}

void PlayerShelve::RemovePlatform(const std::string& id) {
    zun::DataPtr shelve = GetShelveData();
    // Leaving before the count is touched keeps a repeated removal of one id from lowering it
    // twice.
    if (!shelve->HasData(id)) return;
    DecreaseOccupiedSlots(*shelve);
    shelve->Remove(id);
    attributes_.Set(holding_names::kShelve, shelve);
}

}  // namespace game
