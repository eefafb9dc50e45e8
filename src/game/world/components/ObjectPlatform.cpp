/*
 * Runs a platform's scene object on behalf of its unit. Bind reads the level record and the model
 * and adds the services they call for, and those services call back into this class: rotation
 * moves the mount points and the modules on them, a health change drives the bar, the smoke and
 * the unit's destruction, and construction and upgrading start a timed process and finish it
 * behind an input lock. Init must come before Bind, which looks the level record up by the name
 * set there. Modules are seated on the visual child, so mounting, rotation and leaning all work
 * from the same mount positions.
 */
#include "game/world/components/ObjectPlatform.h"

#include <algorithm>
#include <cmath>

#include "game/common/ParticleCarrier.h"
#include "game/common/ProgressBar.h"
#include "game/common/SceneUtilities.h"
#include "game/common/WorldMarkers.h"
#include "game/world/components/NotificationsContainer.h"
#include "game/world/components/ObjectModule.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/PlatformProcess.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/components/TerrainEditorMode.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/IsoAngles.h"
#include "game/world/entity/Rotation.h"
#include "toolbox/Profiler.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/core/Debug.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(ObjectPlatform)

namespace {

constexpr double kShutdownThreshold = 100;
constexpr double kShutdownWearOffSpeed = 20;
constexpr double kUpgradeIconScale = 0.6;
constexpr double kUpgradeIconAlpha = 0.6;
constexpr double kSmokeEmitterRadius = 10;
// Platforms with more states than this lean their modules by the angle's deviation from the shown state.
constexpr std::size_t kLeaningStates = 8;

constexpr const char* kUpgradeAvailableId = "UpgradeAvailable";
constexpr const char* kBlackoutId = "Blackout";
// The services a blackout switches, by name; no service bears the last one.
constexpr std::string_view kBlackoutServices[] = {"DefensiveUnitProduction", "Shooting", "PathMoving",
                                                  "ResourceStorage"};

// The costs both kinds of movement share. 'x' is left out because they differ on it: ground
// movement declares it impassable, while flying enters it at cost 1 and has no impassable state.
zun::StateCosts CommonCosts() {
    return {{'_', 1}, {'^', 1}, {'=', 1}, {'#', 100}, {'%', 100}, {' ', 0}, {'*', 0}};
}

}  // namespace

CellCosts GetGroundCellCosts() {
    return {.impassable = 'x', .costs = CommonCosts()};
}

CellCosts GetFlyingCellCosts() {
    zun::StateCosts costs = CommonCosts();
    costs['x'] = 1;
    return {.impassable = std::nullopt, .costs = std::move(costs)};
}

ObjectPlatform::~ObjectPlatform() = default;

// ---- Wiring

void ObjectPlatform::Init(zun::Object& object) {
    Script::Init(object);
    self_ = object.GetPtr();
    const zun::DataPtr& data = object.GetModel() ? object.GetModel()->GetData() : nullptr;
    zun::Assert(data && data->HasValue("Platform"), "a platform model without \"Platform\"");
    zun::Assert(data && data->HasValue("GridLayer"), "a platform model without \"GridLayer\"");
    // The name comes from the model's data and not from the object; the level records are looked
    // up under it.
    SetNameOnce(data->Get("Platform"));
}

std::optional<std::string> ObjectPlatform::GetGridLayer() const {
    zun::Object* object = GetObject();
    if (!object || !object->GetModel()) return std::nullopt;
    return object->GetModel()->GetData()->GetString("GridLayer");
}

zun::ObjectPtr ObjectPlatform::GetVusialLayer() const {
    zun::Object* object = GetObject();
    return object ? object->GetChild("Visual") : nullptr;
}

// Keeps the model's order in both lists: the first position of a state belongs to mount point 1,
// the second to mount point 2.
std::vector<ObjectPlatform::DirectionState> ObjectPlatform::ReadStatesFromModel() const {
    std::vector<DirectionState> states;
    zun::Object* object = GetObject();
    if (!object || !object->GetModel()) return states;
    for (const zun::DataPtr& item : object->GetModel()->GetData()->GetDataArray("IsometricStates")) {
        DirectionState state{.angle = item->GetFloat("Angle"), .child_path = item->Get("ChildName")};
        for (const zun::DataPtr& position : item->GetDataArray("MountPositions"))
            state.mount_positions.push_back({position->GetFloat("X"), position->GetFloat("Y")});
        states.push_back(std::move(state));
    }
    return states;
}

// The order matters. The callbacks are stored before the level record is fetched through them, the
// record and the direction states are read before the services that depend on them, and the mount
// points are counted before rotation places them.
void ObjectPlatform::Bind(const PlatformCallbacks& unit) {
    IPlatform::Bind(unit);
    unit_ = unit;
    AddDragAndDropService(unit.OnUnitChangeState);

    level_data_ = GetPlatformLevelData(GetName(), GetLevel());
    zun::Assert(level_data_ != nullptr, "no level record for the platform's level");
    // An empty record stands in, so the code below can query it freely; every service that depends
    // on one of its keys is then left out.
    if (!level_data_) level_data_ = zun::DataStorage::Create();
    states_ = ReadStatesFromModel();

    if (std::optional<std::int64_t> mount_points = level_data_->FindInt("MountPoints")) {
        // The first state speaks for all; AddRotationService asserts that the others have as many
        // positions. With 3 positions against a record of 4 the message reads "3~=4", and the
        // count set is the model's 3.
        const int count = states_.empty() ? 0 : static_cast<int>(states_.front().mount_positions.size());
        zun::Assert(count == *mount_points, std::to_string(count) + "~=" + std::to_string(*mount_points));
        SetMountPointsCount(count);
    }
    // After the count: showing the first state already places the mount points.
    const zun::DataPtr& model = GetObject()->GetModel()->GetData();
    // A model without "RotateSpeed" gets no shadow either, as AddRotationService makes both.
    if (std::optional<double> speed = model->FindFloat("RotateSpeed")) AddRotationService(*speed, states_);

    const std::optional<double> hp = level_data_->FindFloat("HP");
    const std::optional<double> max_hp = level_data_->FindFloat("MaxHP");
    // Both values are needed: with one of them missing the platform has no health service.
    if (hp && max_hp) AddHPService(*hp, *max_hp);
    if (std::optional<double> speed = level_data_->FindFloat("MovementSpeed")) {
        AddService(
            std::make_shared<Service_PathMoving>(*speed, [this](bool enabled) { SetWheelsAnimationEnabled(enabled); }));
    }
    // At every level: it also serves the rebuilding of a unit's modules.
    AddConstructionService();
    // The record of the current level decides: without this key the platform has no upgrading
    // service at all.
    if (level_data_->HasValue("UpgradingDuration")) AddUpgradingService();
    if (level_data_->HasValue("ConsumedPower")) {
        const std::string name = GetName();
        // The action looks the record up at each call, so it follows the platform's current level;
        // a level without a record consumes 0.
        AddService(std::make_shared<Service_PowerConsumption>(
            [this, name] {
                zun::DataPtr record = GetPlatformLevelData(name, GetLevel());
                return record ? record->GetFloat("ConsumedPower") : 0.0;
            },
            GetUnit()));
    }
    AddShutdownService();
    AddTargetableService();
}

// ---- Services

void ObjectPlatform::AddDragAndDropService(std::function<void()> on_unit_change_state) {
    // The half-transparent look while dragging belongs to the terrain editor alone, but a drop
    // reports the unit's changed state in every mode.
    AddService(std::make_shared<Service_DragAndDrop>(Service_DragAndDrop::Actions{
        .OnPress = [] {},
        .OnDrag =
            [this] {
                if (IsTerrainEditorMode()) GetObject()->SetAlpha(0.5);
            },
        .OnDrop =
            [this, on_unit_change_state = std::move(on_unit_change_state)] {
                if (IsTerrainEditorMode()) GetObject()->SetAlpha(1);
                if (on_unit_change_state) on_unit_change_state();
            },
    }));
}

void ObjectPlatform::AddShutdownService() {
    AddService(std::make_shared<Service_Shutdown>(kShutdownThreshold, kShutdownWearOffSpeed));
}

void ObjectPlatform::AddTargetableService() {
    // Kept here as well as in the service, so both work on one set of flags.
    flagger_ = std::make_shared<Flagger>();
    AddService(std::make_shared<Service_Targetable>(flagger_));
}

void ObjectPlatform::AddHPService(double hp, double max_hp) {
    // The service reports the previous value first, while OnHPChange takes the new one first; the
    // action swaps them.
    AddService(
        std::make_shared<Service_HP>(hp, max_hp, [this](double previous, double now) { OnHPChange(now, previous); }));
}

// ---- Context menu

void ObjectPlatform::ResetContextMenu() {
    if (auto* selection = GetService<Service_SelectionByClick>()) selection->ResetContextMenu();
}

void ObjectPlatform::AddContextMenuButton(std::string_view name) {
    auto* selection = GetService<Service_SelectionByClick>();
    // A platform that cannot be selected, or whose unit offers no handlers, quietly gets no
    // button. A name unknown to the handlers is asserted instead.
    if (!selection || !unit_.GetUnitMenuButtonsHandlers) return;
    UnitMenuHandlers handlers = unit_.GetUnitMenuButtonsHandlers();
    const auto* handler = handlers.Get(name);
    zun::Assert(handler != nullptr, "no handler for the menu button " + std::string(name));
    if (!handler) return;
    auto get_unit = unit_.GetUnit;
    // Captures the handler and the unit getter but not `this`, so a press does not depend on this
    // component. The unit is asked for at the press, not now.
    selection->AddInterfaceButton(std::string(name), [handler = *handler, get_unit] {
        if (get_unit) handler(get_unit());
    });
}

void ObjectPlatform::SetConstructionContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kCancelConstruction);
    AddContextMenuButton(menu_buttons::kInstantConstruction);
}

void ObjectPlatform::SetUpgradeContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kCancelUpgrade);
    AddContextMenuButton(menu_buttons::kInstantUpgrade);
}

// ---- Unit hooks

void ObjectPlatform::DestroyUnit() {
    // Called through a copy, which stays valid even if destroying the unit takes this platform and
    // `unit_` with it.
    if (auto destroy = unit_.DestroyUnit) destroy();
}

zun::Vector ObjectPlatform::GetUnitPosition() const {
    return unit_.GetUnitPosition ? unit_.GetUnitPosition() : zun::Vector{};
}

Grid* ObjectPlatform::GetGrid() const {
    return unit_.GetGrid ? unit_.GetGrid() : nullptr;
}

UnitObject ObjectPlatform::GetUnit() const {
    return unit_.GetUnit ? unit_.GetUnit() : nullptr;
}

zun::DataPtr ObjectPlatform::GetPlatformLevelData(const std::string& platform, int level) const {
    return unit_.GetPlatformLevelData ? unit_.GetPlatformLevelData(platform, level) : nullptr;
}

void ObjectPlatform::SetOnMouseDownImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseDownCallback(*object, std::move(callback));
}

void ObjectPlatform::SetOnMouseUpImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseUpCallback(*object, std::move(callback));
}

// ---- Mounting

void ObjectPlatform::MountModule(MountIndex index, std::shared_ptr<IModule> module) {
    auto* object_module = dynamic_cast<ObjectModule*>(module.get());
    zun::ObjectPtr visual = GetVusialLayer();
    if (object_module && visual) {
        object_module->Attach(*visual);
        object_module->SetPosition(GetMountPoint(index).GetPosition());
        // A tap on the module is a tap on its unit: the module's parts take the platform's mouse handlers.
        if (zun::Object* module_object = object_module->GetObject()) ExtendMouseCallbacks(*GetObject(), *module_object);
    }
    IPlatform::MountModule(index, module);
    if (object_module) object_module->SetEnabled(true);
}

void ObjectPlatform::UnmountModule(MountIndex index) {
    // This pointer keeps the module alive for the steps after the base has let go of it.
    std::shared_ptr<IModule> module = GetMountPoint(index).GetModule();
    auto* object_module = dynamic_cast<ObjectModule*>(module.get());
    // Disabled first, while it is still mounted and attached, in the reverse order of mounting.
    if (object_module) object_module->SetEnabled(false);
    IPlatform::UnmountModule(index);
    if (object_module) {
        // Takes away the mouse handlers given at mounting; otherwise a tap on the loose module
        // would still reach this platform.
        if (zun::Object* module_object = object_module->GetObject()) ClearMouseHandlers(*module_object);
        object_module->Detach();
    }
}

void ObjectPlatform::SetMountPointPosition(MountIndex index, zun::Vector position) {
    // The base stores the position first, because UpdateModulePosition reads it back from the
    // mount point.
    IPlatform::SetMountPointPosition(index, position);
    UpdateModulePosition(index);
}

void ObjectPlatform::UpdateModulePosition(MountIndex index) {
    MountPoint& point = GetMountPoint(index);
    // The cast gives null for an empty mount point too, so nothing moves there.
    if (auto* module = dynamic_cast<ObjectModule*>(point.GetModule().get())) module->SetPosition(point.GetPosition());
}

// ---- Rotation, mount positions and shadow

void ObjectPlatform::AddRotationService(double speed, const std::vector<DirectionState>& states) {
    std::vector<RotationStateRecord> records;
    for (std::size_t n = 0; n < states.size(); ++n) {
        const DirectionState& state = states[n];
        zun::Assert(static_cast<int>(state.mount_positions.size()) == GetMountPointsCount(),
                    "a direction state whose mount positions differ from the mount points");
        // Uses the preset direction for the model's angle where there is one, else the angle as
        // the model gives it.
        const std::optional<double> angle = GetIsoAngle(state.angle);
        records.push_back(RotationStateRecord{
            .angle = angle.value_or(state.angle),
            .child_path = state.child_path,
            // Runs on switching off and on, so after a switch the new state's positions hold.
            .callback =
                [this, n] {
                    // Reaches the state by its index in `states_`, since the `states` argument
                    // need not live as long as the callback.
                    const std::vector<zun::Vector>& positions = states_[n].mount_positions;
                    // The smaller of the two counts keeps both the list and the mount points
                    // within bounds.
                    const int count = std::min(static_cast<int>(positions.size()), GetMountPointsCount());
                    // Mount points count from 1 and the list from 0: point 1 takes positions[0].
                    for (int i = 1; i <= count; ++i) {
                        // The qualified call is not virtual, so an override in a derived class is
                        // not told of these moves.
                        IPlatform::SetMountPointPosition(i, positions[static_cast<std::size_t>(i - 1)]);
                        UpdateModulePosition(i);
                    }
                },
        });
    }
    const zun::DataPtr& model = GetObject()->GetModel()->GetData();
    shadow_ = CreatePlatformProjection(
        *GetObject(), model->GetFloat("ProjectionOffsetMultiplier", kDefaultProjectionOffsetMultiplier));
    projection_ = shadow_->GetComponent<zun::Projection>();

    // Holds OnAngleChange back while the service is being made; setting the flag afterwards opens
    // it, unless no service came back.
    rotation_ready_ = false;
    std::shared_ptr<Service_Rotation> rotation = AddIsometricObjectRotationService(
        *this, *GetObject(), speed, records, [this](double previous, double delta) { OnAngleChange(previous, delta); });
    rotation_ready_ = rotation != nullptr;
    if (rotation) {
        // The change reported during the making was ignored, so the shadow gets its first source
        // here.
        zun::ObjectPtr shown = rotation->GetState();
        if (shown && shown->HasComponent<zun::Sprite>() && projection_) projection_->SetSource(shown);
    }
}

// Carries a turn of the platform over to its shadow and its modules. `previous` is the angle
// before the change; `delta` is what remains between the angle and the state shown.
void ObjectPlatform::OnAngleChange(double previous, double delta) {
    toolbox::ProfileBlock profile("ObjectPlatform - OnAngleChange");
    // The factory's first change comes before the service is stored.
    auto* rotation = rotation_ready_ ? GetService<Service_Rotation>() : nullptr;
    if (!rotation) return;
    if (projection_) projection_->SetSource(rotation->GetState());
    // The modules turn by the same amount and so keep their aim relative to the platform: from 1.0
    // to 1.2 the turn is 0.2, and a module at 0.5 goes to 0.7.
    const double turn = rotation->GetAngle() - previous;
    // Exactly 8 states do not lean, 9 do.
    const bool leaning = states_.size() > kLeaningStates;
    for (MountIndex index = 1; index <= GetMountPointsCount(); ++index) {
        const MountPoint& point = GetMountPoint(index);
        auto* module = dynamic_cast<ObjectModule*>(point.GetModule().get());
        if (!module) continue;
        if (Service_Rotation* module_rotation = module->GetRotation()) {
            // A copy: the live value changes inside SetAngle.
            const double angle = module_rotation->GetAngle();
            module_rotation->SetAngle(angle + turn);
        }
        // Without leaning the modules stay where the callback of the shown state put them.
        if (!leaning) continue;
        if (zun::Object* object = module->GetObject()) {
            object->SetAngle(delta);
            // Turns the mount position about the origin by `delta`: (10, 0) at 0.1 becomes about
            // (9.95, 1.00). Each change starts from the stored position, so the error of one step
            // does not add to the next.
            const zun::Vector p = point.GetPosition();
            object->SetPosition(
                {p.x * std::cos(delta) - p.y * std::sin(delta), p.x * std::sin(delta) + p.y * std::cos(delta)});
        }
    }
}

void ObjectPlatform::SetWheelsAnimationEnabled(bool enabled) {
    zun::Object* object = GetObject();
    if (!object) return;
    // Goes through the children of all states and not just the one shown, so a turn during a
    // movement finds the new state's animation already switched.
    for (const DirectionState& state : states_) {
        zun::ObjectPtr child = object->GetChild(state.child_path);
        if (!child) continue;
        for (const zun::ComponentPtr& component : child->GetComponents())
            if (component->GetTypeName() == zun::FrameAnimation::kTextureTypeName) component->SetEnabled(enabled);
    }
}

// ---- Construction and upgrading

void ObjectPlatform::AddConstructionService() {
    AddService(std::make_shared<Service_Construction>(Service_Construction::Callbacks{
        .StartConstruction =
            [this](std::optional<ProcessTime> start, double duration, ProcessFinished finish) {
                return StartProcess(false, start, duration, std::move(finish));
            },
        .OnConstructionFinish =
            [this](ProcessFinished on_finish, std::optional<ProcessTime> finish_time) {
                FinishConstruction(std::move(on_finish), finish_time);
            },
        .SetContextMenu = [this] { SetContextMenu(); },
        .OnUnitChangeState = unit_.OnUnitChangeState,
        .GetUnitScheme =
            [this] {
                // Describes the unit as it stands now: a platform of level 2 with modules on
                // points 1 and 3 gives a scheme of those two modules with no platform. Empty mount
                // points are left out.
                UnitScheme scheme{.platform = GetName(), .level = GetLevel()};
                ForEachMountPoint([&](MountIndex index, MountPoint& point) {
                    if (point.GetModule()) scheme.modules[index] = point.GetModule()->GetName();
                });
                // A rebuild above the first level builds the modules only.
                if (GetLevel() > 1) scheme.platform.reset();
                return scheme;
            },
        .GetSchemeConstructionDuration = unit_.GetSchemeConstructionDuration,
    }));
}

void ObjectPlatform::AddUpgradingService() {
    const std::string name = GetName();
    AddService(std::make_shared<Service_Upgrading>(
        GetLevel(), Service_Upgrading::Callbacks{
                        .GetUpgradeDuration = [this, name](int level) -> std::optional<double> {
                            // A level without a record, or a record without a duration, answers
                            // none, which differs from a duration of 0.
                            zun::DataPtr record = GetPlatformLevelData(name, level);
                            return record ? record->FindFloat("UpgradingDuration") : std::nullopt;
                        },
                        .StartUpgrading =
                            [this](std::optional<ProcessTime> start, double duration, ProcessFinished finish) {
                                return StartProcess(true, start, duration, std::move(finish));
                            },
                        .OnUpgradingFinish =
                            [this](int level, ProcessFinished on_finish, std::optional<ProcessTime> finish_time) {
                                FinishUpgrade(level, std::move(on_finish), finish_time);
                            },
                        .SetContextMenu = [this] { SetContextMenu(); },
                        .OnUnitChangeState = unit_.OnUnitChangeState,
                    }));
}

// The common start of construction and upgrading: sets the matching context menu, then hands the
// timing and the look to StartPlatformProcess. Construction has a start animation in addition. The
// answer is the action that stops the process.
ProcessStop ObjectPlatform::StartProcess(bool upgrading, std::optional<ProcessTime> start_time, double duration,
                                         ProcessFinished finish) {
    if (upgrading) {
        SetUpgradeContextMenu();
    } else {
        SetConstructionContextMenu();
        ShowConstructionStartAnimation();
    }
    zun::ObjectPtr keep = self_.lock();
    // With the object gone no process starts and `finish` is not called. The empty action lets the
    // caller stop it without a test.
    if (!keep) return [] {};
    return StartPlatformProcess(*keep, upgrading ? kUpgradingLook : kConstructionLook, start_time, duration,
                                std::move(finish));
}

// Locks the input, runs the finishing animation and completes the construction in its callback.
// The lock is a member so that the callback can release it.
void ObjectPlatform::FinishConstruction(ProcessFinished on_finish, std::optional<ProcessTime> finish_time) {
    zun::ObjectPtr keep = self_.lock();
    if (!keep) return;
    // The unit takes no clicks while the finishing steps run, however long a derived platform makes them.
    finish_lock_ = keep->InputSwitch().Lock(false);
    // The animation may end after the platform has gone; the weak pointer lets the callback notice
    // that before it touches `this`.
    zun::WeakObject weak = keep;
    ShowConstructionFinishAnimation([this, weak, on_finish = std::move(on_finish), finish_time] {
        zun::ObjectPtr held = weak.lock();
        if (!held) return;
        // Clicks are allowed again and the menu is renewed before the hook and the finish action
        // run, so both meet a platform ready for use.
        finish_lock_.Release();
        SetContextMenu();
        if (auto hook = on_construction_finish_) hook();
        if (on_finish) on_finish(finish_time);
    });
}

void ObjectPlatform::FinishUpgrade(int level, ProcessFinished on_finish, std::optional<ProcessTime> finish_time) {
    // Fixed before the animation starts, so the time the animation takes does not shift the
    // finish. A given time is kept.
    if (!finish_time) finish_time = toolbox::GetTimeInSeconds();
    zun::ObjectPtr keep = self_.lock();
    if (!keep) return;
    finish_lock_ = keep->InputSwitch().Lock(false);
    zun::WeakObject weak = keep;
    ShowUpgradingFinishAnimation(level, [this, weak, level, on_finish = std::move(on_finish), finish_time] {
        // Held until the call returns: the upgrade detaches this platform's object and drops this component.
        zun::ObjectPtr held = weak.lock();
        if (!held) return;
        // Keeps this component alive to the end of the callback, beside the object held above.
        std::shared_ptr<IComponent> self = shared_from_this();
        // Copied, as `unit_` belongs to the platform which this very call may replace.
        auto upgrade = unit_.UpgradePlatformLevel;
        ProcessFinished finished = on_finish;
        // Done ahead of the upgrade, while this object is still part of the unit.
        finish_lock_.Release();
        SetContextMenu();
        if (upgrade) upgrade(level);
        if (finished) finished(finish_time);
    });
}

// ---- Health, smoke, notifications and blackout

void ObjectPlatform::OnHPChange(double hp, double /*previous_hp*/) {
    zun::Object* object = GetObject();
    if (!object) return;
    zun::ObjectPtr bar = object->GetChild("ProgressBar");
    if (hp <= 0) {
        if (bar) bar->Detach();
        DestroyUnit();
        // Nothing may follow the destruction: the unit, and this platform with it, may be gone.
        return;
    }
    auto* service = GetService<Service_HP>();
    const double max_hp = service ? service->GetMaxHP() : 0;
    zun::Assert(max_hp > 0, "a health change with no maximum");
    if (max_hp <= 0) return;
    // Capped at a full bar: 150 of 200 shows 0.75, while 250 of 200 shows 1.
    if (auto* script = bar ? bar->GetScript<ProgressBar>() : nullptr) script->SetProgress(std::min(1.0, hp / max_hp));
    UpdateSmokeEffect(hp);
}

void ObjectPlatform::UpdateSmokeEffect(double hp) {
    auto* service = GetService<Service_HP>();
    if (!service) return;
    const std::optional<double> emission = GetSmokeEmission(hp, service->GetMaxHP());
    // No emission value leaves smoke that is already there at its last rate.
    if (!emission) return;
    // Made at the first emission and kept; later changes only set its rate. If the making fails,
    // the next health change tries again.
    if (!smoke_) {
        zun::ObjectPtr visual = GetVusialLayer();
        if (!visual) return;
        smoke_ = CreateParticleSystem(kSmokeModel, ParticleEmitter::CreateFilledCircleEmitter(kSmokeEmitterRadius),
                                      true, *visual);
        if (!smoke_) return;
    }
    smoke_->SetRate(*emission);
}

void ObjectPlatform::AddNotification(std::string_view id, const zun::ObjectPtr& icon) {
    zun::Object* object = GetObject();
    if (!object || !icon) return;
    // The container is made with the first notification and then serves all later ones, so a
    // platform that never shows an icon has none.
    if (!notifications_) {
        zun::ObjectPtr states = object->GetChild("Visual->States");
        notifications_ = zun::CreateObject(kNotificationsContainerModel);
        if (!notifications_) return;
        if (states) notifications_->AttachTo(*states);
        MarkAsWorldMarker(*notifications_);
    }
    // The answer is not used: an icon refused for a repeated id or a full container is simply not
    // shown.
    if (auto* container = notifications_->GetScript<INotificationsContainer>()) container->TryAdd(id, icon);
}

void ObjectPlatform::RemoveNotification(std::string_view id) {
    if (!notifications_) return;
    if (auto* container = notifications_->GetScript<INotificationsContainer>()) container->TryRemove(id);
}

// Safe to repeat in effect: the container refuses a second icon under the same id, and the first
// one stays.
void ObjectPlatform::AddUpgradeAvailableNotification() {
    zun::ObjectPtr icon = zun::CreateObject(kUpgradeAvailableIconModel);
    if (!icon) return;
    icon->SetScale(kUpgradeIconScale);
    icon->SetAlpha(kUpgradeIconAlpha);
    AddNotification(kUpgradeAvailableId, icon);
}

void ObjectPlatform::RemoveUpgradeAvailableNotification() {
    RemoveNotification(kUpgradeAvailableId);
}

// Switches the listed services, the paint of the states and the icon together. Services the
// platform does not have are skipped, and `on` = false enables each one found, whatever its flag
// was before.
void ObjectPlatform::ShowBlackoutEffect(bool on) {
    for (std::string_view name : kBlackoutServices)
        if (std::shared_ptr<IService> service = GetServices().GetPtr(name)) service->SetEnabled(!on);
    if (zun::Object* object = GetObject())
        if (zun::ObjectPtr states = object->GetChild("Visual->States")) PaintStates(*states, on);
    if (on) {
        AddNotification(kBlackoutId, CreateBlackoutNotification());
    } else {
        RemoveNotification(kBlackoutId);
    }
}

}  // namespace game
