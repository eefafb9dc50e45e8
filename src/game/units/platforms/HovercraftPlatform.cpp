/*
 * Lets the hovercraft make a batch of attack troops over real time and shows the finished ones on
 * its deck. Bind creates the production service, whose callbacks lead back into this class:
 * StartProduction runs the timer and the progress bar, and UpdateUnitsGroupPresentation redraws
 * the deck. The context menu follows the batch, switching to the deploy buttons at its start and
 * back at its end or stop. After an upgrade the new service takes over the old one's counts and
 * designs, and a saved batch is resumed through InitAttackUnitProductionService.
 */
#include "game/units/platforms/HovercraftPlatform.h"

#include <cmath>
#include <memory>

#include "game/common/ProgressBarWithText.h"
#include "game/common/RealtimeTimer.h"
#include "game/units/platforms/BuildingPlatform.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

ZUN_SCRIPT(Component_Hovercraft)

namespace {

constexpr zun::Vector kBarPosition{0, -100};
constexpr double kDeckShare = 0.66;
constexpr double kTroopScale = 0.8;
constexpr const char* kDeckContainer = "Visual->States->0->PlatformsContainer";
constexpr const char* kDeckSprite = "Visual->States->0->ParkingPlatform";

}  // namespace

// Lays the deck out as a grid for `maximum` troops, not for the number present, so that a troop
// keeps its place while the batch grows. Rows follow one another along `offset_i`, columns along
// `offset_j`. For 10 troops there are floor(sqrt(10)) = 3 rows and ceil(10 / 3) = 4 columns, so
// index 5 stands in row 1, column 1, both counted from 0.
zun::Vector GetUnitPositionOnHovercraft(int index, int maximum, zun::Vector size, zun::Vector offset_i,
                                        zun::Vector offset_j) {
    const zun::Vector u_i = offset_i.Normalized();
    const zun::Vector u_j = offset_j.Normalized();
    const double width = kDeckShare * std::abs(size.x);
    const double depth = kDeckShare * std::abs(size.y);
    // Half the width and half the depth back from the centre: a picture 300 wide uses 0.66 x 300 =
    // 198, so the corner lies at -99 along `u_j`.
    const zun::Vector corner = u_j * (-width / 2) - u_i * (depth / 2);
    // A deck for fewer than one troop still has one row.
    const int rows = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(maximum)))));
    const int columns = std::max(1, static_cast<int>(std::ceil(static_cast<double>(maximum) / rows)));
    const zun::Vector step_i = u_i * (depth / rows);
    const zun::Vector step_j = u_j * (width / columns);
    // The first troop stands a third of a step inside the corner: four columns over 198 give steps
    // of 49.5, so it stands 16.5 in, at -82.5.
    const zun::Vector origin = corner + (step_i + step_j) * (1.0 / 3);
    return origin + step_j * static_cast<double>(index % columns) + step_i * static_cast<double>(index / columns);
}

// The base class binds first, because the production service takes some of its callbacks from
// GetUnitCallbacks. The menu is filled once the selection service exists, as that service is the
// one asked about its buttons.
void Component_Hovercraft::Bind(const PlatformCallbacks& unit) {
    ObjectPlatform::Bind(unit);
    if (unit.SetCategory) unit.SetCategory(UnitCategory::Hovercraft);
    AddProductionService();
    AddService(std::make_shared<Service_SelectionByClick>(
        [this] {
            if (zun::Object* object = GetObject()) StartSelectAnimation(*object);
            // Asked at every selection, since the number of troops, the design or a running
            // upgrade may have changed since the last one.
            if (CanReinforce()) AddReinforceTroopsMenuButton();
        },
        [this] {
            if (zun::Object* object = GetObject()) StartDeselectAnimation(*object);
        }));
    SetContextMenu();
    if (auto* drag = GetService<Service_DragAndDrop>()) drag->SetEnabled(false);
}

// ---- Menus

void Component_Hovercraft::SetContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kInfoButton);
    AddContextMenuButton(menu_buttons::kHovercraftUnitScheme);
    // The last level has no record for the level after it, so the upgrade button is left out
    // there.
    if (GetPlatformLevelData(GetName(), GetLevel() + 1)) AddContextMenuButton(menu_buttons::kUpgradeUnitUI);
}

void Component_Hovercraft::SetDeployContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kCancelUnitsDeploy);
    AddContextMenuButton(menu_buttons::kInstantUnitsDeploy);
}

// True only with a current design, no batch or upgrade under way and at least one troop still open
// to production.
bool Component_Hovercraft::CanReinforce() const {
    auto* production = GetService<Service_AttackUnitProduction>();
    if (!production || !production->GetCurrentScheme() || production->IsInProgress()) return false;
    // The upgrade would drop the batch at its end, and its own end would bring back a menu with a second upgrade.
    if (auto* upgrading = GetService<Service_Upgrading>(); upgrading && upgrading->IsInProgress()) return false;
    return production->GetAvailableForProductionUnitsQuantity() > 0;
}

void Component_Hovercraft::AddReinforceTroopsMenuButton() {
    if (auto* upgrading = GetService<Service_Upgrading>(); upgrading && upgrading->IsInProgress()) return;
    auto* selection = GetService<Service_SelectionByClick>();
    // The button stays in the menu after a deselection, so a second selection must not add it
    // again.
    if (!selection || selection->HasButton(menu_buttons::kReinforceTroops)) return;
    AddContextMenuButton(menu_buttons::kReinforceTroops);
}

// ---- Production

void Component_Hovercraft::AddProductionService() {
    const zun::DataPtr record = GetLevelData();
    // Read once and captured by value: the service keeps the capacity of the level it was made at,
    // so a new level needs a new service. Without a level record the capacity is 0.
    const int capacity = record ? static_cast<int>(record->GetInt("Capacity")) : 0;
    AddService(std::make_shared<Service_AttackUnitProduction>(Service_AttackUnitProduction::Callbacks{
        .StartProduction =
            [this](double start, int batch, double duration, Service_AttackUnitProduction::UnitsProduced produced,
                   std::function<void()> end) {
                return StartProduction(start, batch, duration, std::move(produced), std::move(end));
            },
        .GetCapacity = [capacity] { return capacity; },
        .GetUnitSize =
            [this](const std::string& platform, int level) {
                // A troop without a record, or whose record gives no size, counts as size 1.
                zun::DataPtr troop = GetPlatformLevelData(platform, level);
                return troop ? static_cast<int>(troop->GetInt("UnitSize", 1)) : 1;
            },
        .OnUnitChangeState = GetUnitCallbacks().OnUnitChangeState,
        .UpdateUnitsGroupPresentation =
            [this](int quantity, int maximum, const UnitScheme& scheme) {
                UpdateUnitsGroupPresentation(quantity, maximum, scheme);
            },
        .ClearUnitsGroupPresentation = [this] { ClearUnitsGroupPresentation(); },
        .GetSchemeConstructionDuration = GetUnitCallbacks().GetSchemeConstructionDuration,
    }));
}

// Runs one batch and returns the handles by which the service can stop it or bring it up to date;
// both are empty when there is no object. The batch ends either through the timer, which reports
// the remaining troops and calls `natural_end`, or through `stop`, which does neither.
Service_AttackUnitProduction::Production Component_Hovercraft::StartProduction(
    double start_time, int batch_size, double duration, Service_AttackUnitProduction::UnitsProduced produced,
    std::function<void()> natural_end) {
    zun::Object* object = GetObject();
    if (!object) return {};
    SetDeployContextMenu();
    zun::ObjectPtr bar = zun::CreateObject(kBarModel);
    if (!bar) bar = zun::Object::Create("ProgressBarWithText");
    bar->SetName("ProgressBarWithText");
    bar->AttachTo(*object);
    bar->SetPosition(kBarPosition);

    const zun::WeakObject weak_bar = bar;
    // The object's update component owns the timer and the timer owns these closures, so a strong
    // pointer to the object here would close a cycle and keep it alive.
    const zun::WeakObject weak_self = object->GetPtr();
    // Troops reported so far, shared by all copies of `on_progress`, so that none is reported
    // twice. With a batch of 5, progress 0.5 gives produced(2, 2), 0.65 gives produced(3, 1) and
    // the finish gives produced(5, 2).
    auto total = std::make_shared<int>(0);
    // The troops due at progress p: floor(p x batch), in double, so that the last paid troop comes at p = 1.
    auto on_progress = [weak_bar, total, batch_size, duration, produced](double progress) {
        if (zun::ObjectPtr held = weak_bar.lock())
            if (auto* script = held->GetScript<ProgressBarWithText>())
                script->SetProgress(std::clamp(progress, 0.0, 1.0), duration);
        const int now = static_cast<int>(std::floor(std::clamp(progress, 0.0, 1.0) * batch_size));
        if (now > *total) {
            const int added = now - *total;
            *total = now;
            if (produced) produced(now, added);
        }
    };
    // Common to both ways of ending; each part is looked up afresh, so whatever is already gone is
    // skipped.
    auto take_down = [weak_bar, weak_self] {
        if (zun::ObjectPtr self = weak_self.lock())
            if (zun::Component* update = self->GetComponentByName(kUpdateName)) update->Remove();
        if (zun::ObjectPtr held = weak_bar.lock()) held->Detach();
    };
    auto timer = std::make_shared<RealtimeTimer>(
        static_cast<std::int64_t>(start_time), duration,
        [on_progress](double progress, double /*remaining*/) { on_progress(progress); },
        [this, on_progress, take_down, weak_self, natural_end = std::move(natural_end)](std::optional<std::int64_t>) {
            // Holds the object through the callbacks below; the menu is touched only if it still
            // exists. `natural_end` comes last, when all troops are reported, the bar is gone and
            // the ordinary menu is back.
            zun::ObjectPtr self = weak_self.lock();
            on_progress(1);
            take_down();
            if (self) SetContextMenu();
            // Called through a local copy, which stays valid even if the call releases the timer
            // and this closure with it.
            std::function<void()> end = natural_end;
            if (end) end();
        });
    // Start may run the finish callback at once, so the object is held until the update component
    // has been added.
    zun::ObjectPtr keep = object->GetPtr();
    const bool finished = timer->Start();
    // A batch whose time has already run out, as after a long absence, is finished inside Start.
    // An update added then would remain on the object, since `take_down` has already run.
    if (!finished && !timer->HasReportedFinish()) {
        auto update = object->AddComponent<zun::CustomUpdate>(kUpdateName, [timer](double) { timer->Update(); });
        update->SetUpdatePeriod(1);
    }
    return Service_AttackUnitProduction::Production{
        .stop =
            [this, take_down, weak_self] {
                // Restores the ordinary menu without calling `on_progress` or `natural_end`, so
                // troops not yet due are never reported.
                zun::ObjectPtr self = weak_self.lock();
                take_down();
                if (self) SetContextMenu();
            },
        .update =
            [timer] {
                // After the finish the timer is left alone, so a late call does nothing.
                if (!timer->HasReportedFinish()) timer->Update();
            },
    };
}

// ---- Deck

void Component_Hovercraft::ClearUnitsGroupPresentation() {
    zun::Object* object = GetObject();
    zun::ObjectPtr deck = object ? object->GetChild(kDeckContainer) : nullptr;
    if (!deck) return;
    for (const zun::ObjectPtr& child : deck->GetChildren()) child->Detach();
}

// Rebuilds the deck from nothing on every change; a quantity of 0 simply leaves it empty.
void Component_Hovercraft::UpdateUnitsGroupPresentation(int quantity, int maximum, const UnitScheme& scheme) {
    ClearUnitsGroupPresentation();
    CreateUnitsGroupPresentation(quantity, maximum, scheme);
}

// Adds troops without clearing the deck, so a call without ClearUnitsGroupPresentation before it
// would put new troops on top of the old ones. The result holds only the troops that could be
// created.
std::vector<UnitObject> Component_Hovercraft::CreateUnitsGroupPresentation(int quantity, int maximum,
                                                                           const UnitScheme& scheme) {
    std::vector<UnitObject> troops;
    zun::Object* object = GetObject();
    zun::ObjectPtr deck = object ? object->GetChild(kDeckContainer) : nullptr;
    zun::ObjectPtr sprite = object ? object->GetChild(kDeckSprite) : nullptr;
    auto create = GetUnitCallbacks().CreatePlatformWithModules;
    if (!deck || !create || quantity <= 0) return troops;
    // Without the sprite the size is zero and all troops stand at the container's origin.
    const zun::Vector size = sprite ? sprite->GetSize() * sprite->GetScale().x : zun::Vector{};
    Grid* grid = GetGrid();
    const zun::Vector offset_i = grid ? grid->GetCellOffsetI() : zun::Vector{1, 0};
    const zun::Vector offset_j = grid ? grid->GetCellOffsetJ() : zun::Vector{0, 1};
    for (int k = 0; k < quantity; ++k) {
        UnitObject troop = create(scheme);
        if (!troop) continue;
        troop->AttachTo(*deck);
        troop->SetScale(kTroopScale);
        // Turns the troop to face along the grid's j axis; with the fallback axis {0, 1} the angle
        // is atan2(1, 0), a quarter turn.
        if (auto platform = game::GetUnit(troop)->GetPlatform())
            if (auto* rotation = platform->GetService<Service_Rotation>())
                rotation->SetAngle(std::atan2(offset_j.y, offset_j.x));
        // Placed by `k`, not by the number created, so a troop that failed leaves a gap and the
        // others keep their places.
        troop->SetPosition(GetUnitPositionOnHovercraft(k, maximum, size, offset_i, offset_j));
        troop->InputSwitch().Set(false);
        troops.push_back(std::move(troop));
    }
    return troops;
}

// ---- Upgrade

void Component_Hovercraft::ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) {
    auto* production = GetService<Service_AttackUnitProduction>();
    if (!production) return;
    for (const std::shared_ptr<IService>& service : old) {
        // The cast gives null for services of other kinds, which are passed over.
        auto* previous = dynamic_cast<Service_AttackUnitProduction*>(service.get());
        if (!previous) continue;
        // Counts, designs and the reinforce flag move over, but not the start time, so a running
        // batch does not carry on.
        production->SetUnitsLostQuantity(previous->GetUnitsLostQuantity());
        production->SetCurrentUnitsQuantity(previous->GetCurrentUnitsQuantity());
        production->SetCurrentScheme(previous->GetCurrentScheme());
        production->SetPreviousScheme(previous->GetPreviousScheme());
        production->SetReinforceEnabled(previous->IsReinforceEnabled());
        // The deck is redrawn after the values are set, because its layout depends on the maximum
        // at the new capacity.
        if (const auto& scheme = production->GetCurrentScheme()) {
            UpdateUnitsGroupPresentation(production->GetCurrentUnitsQuantity(),
                                         production->GetMaxUnitsQuantityWithCurrentCapacity(), *scheme);
        }
    }
}

// Restores the service from a saved unit. The plain values go in first and the batch is resumed
// last, so that it starts with the saved quantity, designs and reinforce flag already in place.
void InitAttackUnitProductionService(Service_AttackUnitProduction& service, const zun::DataStorage& record,
                                     const std::function<int(const std::string& platform)>& get_platform_level) {
    std::optional<double> start;
    if (record.HasValue("AttackUnitProductionStartTime")) start = record.FindFloat("AttackUnitProductionStartTime");
    if (start) service.SetProductionStartTime(start);
    if (record.HasValue("CurrentUnitsQuantity"))
        service.SetCurrentUnitsQuantity(static_cast<int>(record.GetInt("CurrentUnitsQuantity")));
    std::optional<UnitScheme> scheme;
    if (zun::DataPtr saved = record.GetData("ProductionUnitScheme")) {
        scheme = ReadSavedDesign(*saved);
        // The current design takes the platform's present level in place of the saved one; the
        // previous design below keeps what was read.
        if (scheme->platform && get_platform_level) scheme->level = get_platform_level(*scheme->platform);
        service.SetCurrentScheme(scheme);
    }
    if (zun::DataPtr saved = record.GetData("PreviousScheme")) service.SetPreviousScheme(ReadSavedDesign(*saved));
    // The entry's presence alone sets the flag; its value is not read.
    if (record.Has("ReinforceEnabled")) service.SetReinforceEnabled(true);
    if (start) {
        if (!scheme) {
            zun::LogError("Hovercraft: a saved batch without its design is dropped");
            // Clears the time set above, so the service does not keep a start time with no batch
            // behind it.
            service.SetProductionStartTime(std::nullopt);
            return;
        }
        // Copies: the resume saves the unit, which may replace the record being read.
        const UnitScheme design = *scheme;
        // The saved time is passed to Start itself, which lets the batch count from its original
        // start and not from the moment of loading.
        service.SetProductionStartTime(std::nullopt);
        service.Start(design, *start);
    }
}

}  // namespace game
