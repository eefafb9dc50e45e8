/*
 * Turns presses on the squad buttons and taps on the grid into landings and flares. A press leads
 * either to a pending choice, kept in choice_ with its undo, or to an armed flare, kept in flares_
 * under the squad's name; a later accepted tap spends it. Landings and flares finish through
 * animation callbacks, which check alive_ before touching the deployment, since they can outlast
 * it. Setup has to run first, because it fills hovercrafts_ and buttons_, which the later steps
 * read by hovercraft index less one.
 */
#include "game/battle/SquadDeployment.h"

#include <utility>

#include "game/battle/BattleOwners.h"
#include "game/battle/Flare.h"
#include "game/battle/HovercraftLanding.h"
#include "game/battle/SpecialArea.h"
#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/common/ProjectileTrajectory.h"
#include "game/common/Sounds.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "toolbox/TimelineTemplates.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

zun::Vector PointerPosition() {
    return zun::GetApplication().GetInputSystem().GetPosition(0);
}

// Finds the label by the path Setup builds: the badge by the name it was given there, then its
// child "Text". A missing button, badge or label is passed over in silence, so callers need no
// checks.
void ShowQuantity(const zun::ObjectPtr& button, int quantity) {
    zun::ObjectPtr badge = button ? button->GetChild(SquadDeployment::kQuantityTextName) : nullptr;
    zun::ObjectPtr text = badge ? badge->GetChild("Text") : nullptr;
    if (auto* label = text ? text->GetComponent<zun::Text>() : nullptr) label->SetText(std::to_string(quantity));
}

}  // namespace

SquadDeployment::SquadDeployment(BattleMode& mode, Callbacks callbacks)
    : mode_(mode), callbacks_(std::move(callbacks)) {}

// A hovercraft may still be chosen when the deployment goes. Others can share the zone, so
// dropping the pointer need not end it, and a shown zone is taken down explicitly.
SquadDeployment::~SquadDeployment() {
    if (special_area_ && special_area_->IsShown()) special_area_->Remove();
}

System_Battle* SquadDeployment::GetBattleSystem() const {
    return mode_.GetCallbacks().GetBattleSystem ? mode_.GetCallbacks().GetBattleSystem() : nullptr;
}

Grid* SquadDeployment::GetGrid() const {
    return mode_.GetCallbacks().GetGrid ? mode_.GetCallbacks().GetGrid() : nullptr;
}

std::optional<int> SquadDeployment::GetHovercraftForDeployment() const {
    return choice_ ? std::optional<int>(choice_->index) : std::nullopt;
}

// Reads the current values from the hovercraft unit. An index outside 1 to the number of
// hovercrafts, or an object that is no unit, gives the defaults: an empty scheme, quantity 0 and
// level 1. DeployUnitsFromHovercraft takes these as nothing to land.
SquadDeployment::HovercraftData SquadDeployment::GetHovercraftData(int index) const {
    HovercraftData data;
    Unit* hovercraft =
        index >= 1 && index <= static_cast<int>(hovercrafts_.size()) ? GetUnit(hovercrafts_[index - 1]) : nullptr;
    if (!hovercraft) return data;
    if (auto production = hovercraft->GetService<Service_AttackUnitProduction>()) {
        if (production->GetCurrentScheme()) data.scheme = *production->GetCurrentScheme();
        data.quantity = production->GetCurrentUnitsQuantity();
    }
    if (auto platform = hovercraft->GetPlatform()) data.level = platform->GetLevel();
    return data;
}

// ---- The squad buttons

void SquadDeployment::Setup(const std::vector<UnitObject>& hovercrafts) {
    hovercrafts_ = hovercrafts;
    buttons_.clear();
    if (!callbacks_.AddSquadButton) return;
    // The closures below hold a bare this and may outlive the deployment; the token tells them
    // whether it still exists when a button calls.
    std::weak_ptr<bool> alive = alive_;
    for (int index = 1; index <= static_cast<int>(hovercrafts_.size()); ++index) {
        const HovercraftData data = GetHovercraftData(index);
        UnitObject icon = data.scheme.platform && mode_.GetCallbacks().CreatePlatformWithModules
                              ? mode_.GetCallbacks().CreatePlatformWithModules(data.scheme)
                              : nullptr;
        if (icon) {
            // The icon is a real unit; with updates and input off it serves as a picture and
            // leaves presses to the button.
            icon->UpdateSwitch().Set(false);
            icon->InputSwitch().Set(false);
            icon->SetScale(1);
        }
        zun::ObjectPtr button = callbacks_.AddSquadButton(
            SquadButtonSkill{.icon = icon, .name = kFlareButtonName, .cooldown = BattleMode::kFlareCooldown},
            [this, alive, index](const zun::ObjectPtr& pressed, StartCooldown start, AddActivatedAnimation pulse) {
                if (!alive.expired()) OnSquadButtonPress(index, pressed, start, pulse);
            },
            [this, alive, index](const zun::ObjectPtr& finished) {
                if (!alive.expired()) OnCooldownFinish(index, finished);
            });
        if (button) {
            if (zun::ObjectPtr badge = zun::CreateObject(kQuantityTextModel)) {
                badge->SetName(kQuantityTextName);
                badge->AttachTo(*button);
            }
            ShowQuantity(button, data.quantity);
        }
        // A button the panel did not make is stored as null too, so that positions keep matching:
        // with three hovercrafts and no second button, the third is still at buttons_[2].
        buttons_.push_back(button);
    }
}

// Decides by whether the squad exists. Without one the press chooses the hovercraft, unless it has
// been sent already. With one the press selects the squad, drops a pending choice along with its
// zone, and stores in flares_ the closure that ApplyFlareIfPossible later runs to pay for the
// throw; the cooldown does not start before that.
void SquadDeployment::OnSquadButtonPress(int index, const zun::ObjectPtr& button, const StartCooldown& start_cooldown,
                                         const AddActivatedAnimation& pulse) {
    System_Battle* battle = GetBattleSystem();
    if (!battle) return;
    const std::string squad = Squad::NameOf(index);
    if (!battle->HasSquad(squad)) {
        // A hovercraft whose units are still landing takes no press.
        if (!IsHovercraftDeployed(index)) ChooseForDeployment(index, button, pulse);
        return;
    }
    battle->SelectSquad(squad);
    if (pulse) pulse();
    if (choice_) {
        CancelChoice();
        RemoveSpecialArea();
    }
    std::weak_ptr<bool> alive = alive_;
    const zun::WeakObject weak_button = button;
    // Arming again replaces the armed flare; it stays armed until it is thrown.
    flares_[squad] = [this, alive, weak_button, start_cooldown] {
        if (alive.expired()) return;
        // The button stays disabled until OnCooldownFinish turns it on again.
        if (zun::ObjectPtr held = weak_button.lock(); held && callbacks_.SetButtonEnabled)
            callbacks_.SetButtonEnabled(held, false);
        if (start_cooldown) start_cooldown();
        if (System_Battle* owner = GetBattleSystem(); owner && owner->HasSelectedSquad())
            owner->DeselectSelectedSquad();
    };
}

// Releases the selected squad and undoes an earlier choice before storing the new one. Pressing
// the button of the hovercraft already chosen goes the same way, so its old deploy icon is
// detached before a second one is attached. The choice carries both of its endings, one for
// TryToDeployUnits and one for CancelChoice.
void SquadDeployment::ChooseForDeployment(int index, const zun::ObjectPtr& button, const AddActivatedAnimation& pulse) {
    if (System_Battle* battle = GetBattleSystem(); battle && battle->HasSelectedSquad())
        battle->DeselectSelectedSquad();
    CancelChoice();
    zun::ObjectPtr icon = button ? button->GetChild("Icon") : nullptr;
    zun::ObjectPtr deploy = button ? zun::CreateObject(kDeployIconModel) : nullptr;
    if (deploy) deploy->AttachTo(*button);
    if (icon) icon->RenderSwitch().Set(false);
    if (pulse) pulse();
    const zun::WeakObject weak_icon = icon;
    const zun::WeakObject weak_deploy = deploy;
    const zun::WeakObject weak_button = button;
    // Both endings need this: the deploy icon goes and the unit's picture returns. The references
    // are weak, so objects that are gone by then are passed over.
    auto restore = [weak_icon, weak_deploy] {
        if (zun::ObjectPtr held = weak_deploy.lock()) held->Detach();
        if (zun::ObjectPtr held = weak_icon.lock()) held->RenderSwitch().Set(true);
    };
    choice_ = Choice{
        .index = index,
        .OnDeployment =
            [restore, weak_button] {
                restore();
                zun::ObjectPtr held = weak_button.lock();
                zun::ObjectPtr look = held ? held->GetChild("default") : nullptr;
                if (auto* sprite = look ? look->GetComponent<zun::Sprite>() : nullptr) sprite->SetPath(kPressedSprite);
            },
        .OnCancel = restore,
    };
    RemoveSpecialArea();
    CreateSpecialArea();
}

void SquadDeployment::CancelChoice() {
    if (!choice_) return;
    // Moved out and cleared first, so OnCancel runs with no choice pending and a call back into
    // this method returns at once.
    Choice cancelled = std::move(*choice_);
    choice_.reset();
    if (cancelled.OnCancel) cancelled.OnCancel();
}

// Releases the selected squad only if it belongs to this button: another squad may have been
// selected during the cooldown, and it must keep its selection.
void SquadDeployment::OnCooldownFinish(int index, const zun::ObjectPtr& button) {
    System_Battle* battle = GetBattleSystem();
    if (battle && battle->HasSelectedSquad() && battle->GetSelectedSquadName() == Squad::NameOf(index))
        battle->DeselectSelectedSquad();
    // The hovercraft's own count: it changes only when the battle is over.
    if (callbacks_.SetButtonEnabled) callbacks_.SetButtonEnabled(button, GetHovercraftData(index).quantity != 0);
}

// ---- Taps

void SquadDeployment::ProcessInputEvent(const zun::InputEvent& event) {
    if (event.kind == zun::InputEvent::Kind::MouseDown && event.cursor == 0) mouse_down_position_ = event.position;
    // IsClickOnBase is false without a grid, so the grid needs no check after this line.
    if (event.kind != zun::InputEvent::Kind::MouseUp || !IsClickOnBase(event)) return;
    Grid* grid = GetGrid();
    const zun::CellIndex cell = grid->GetCellIndexByPosition(1, GetPositionUnderCursor());
    if (!grid->IsCellExists(1, cell) || !grid->IsCellEnabled(1, cell)) {
        zun::Log(kNotEnabledCellMessage);
        return;
    }
    UnitObject unit = GetUnitUnderMouse();
    if (!unit || !AllowsInput(unit.get(), cell)) return;
    // Landing is tried before a flare, and one tap does not do both. Choosing a hovercraft has
    // released the selected squad, so a tap refused for landing does not go on to spend a flare.
    if (TryToDeployUnits(cell)) {
        RemoveSpecialArea();
    } else {
        ApplyFlareIfPossible(unit, cell);
    }
    ApplyAbilityIfPossible(unit);
}

// Tells a tap from a drag by squared distances, which spares a square root; a move of exactly the
// limit still counts as a tap. With no press remembered the distance is zero and the release
// passes this test. What lies under the pointer must then belong to the grid.
bool SquadDeployment::IsClickOnBase(const zun::InputEvent& event) const {
    Grid* grid = GetGrid();
    zun::ObjectPtr under = zun::GetApplication().GetInputSystem().GetObjectUnderPointer(0);
    if (!grid || !grid->GetObject() || !under) return false;
    const zun::Vector down = mouse_down_position_.value_or(event.position);
    if ((down - event.position).LengthSquared() >
        BattleMode::kMaxDeltaBetweenMouseDownAndMouseUp * BattleMode::kMaxDeltaBetweenMouseDownAndMouseUp)
        return false;
    return grid->GetObject()->IsAncestorOf(*under);
}

zun::Vector SquadDeployment::GetPositionUnderCursor() const {
    Grid* grid = GetGrid();
    return grid && grid->GetObject() ? grid->GetObject()->GlobalToLocal(PointerPosition()) : zun::Vector{};
}

// The pointer may hit a nested part of a unit, so the search climbs from the hit object through
// its parents to the nearest one that is a unit. It ends with null once it leaves the grid.
UnitObject SquadDeployment::GetUnitUnderMouse() const {
    Grid* grid = GetGrid();
    zun::ObjectPtr object = zun::GetApplication().GetInputSystem().GetObjectUnderPointer(0);
    zun::Object* grid_object = grid ? grid->GetObject() : nullptr;
    for (zun::Object* current = object.get(); current && grid_object && grid_object->IsAncestorOf(*current);
         current = current->GetParent()) {
        if (GetUnit(*current)) return current->GetPtr();
    }
    return nullptr;
}

// ---- Landing

bool SquadDeployment::TryToDeployUnits(zun::CellIndex cell) {
    if (!choice_) return false;
    Grid* grid = GetGrid();
    if (!grid) return false;
    if (!special_area_) CreateSpecialArea();
    // The hovercraft's footprint, read from its model: nothing needs to be made for it.
    const std::optional<GridSize> size = GetUnitSize(kFootprintModel);
    const CellsRange footprint = GetRangeByCenterIndexAndSize(cell, {size ? size->i : 1, size ? size->j : 1});
    // With no zone, or with a zone that leaves no free cell, the tap is accepted as it is, since
    // otherwise a crowded base could not be landed on at all. Else the tapped cell has to lie
    // outside the zone and the whole footprint has to exist on the grid; the zone is tested at the
    // tapped cell alone.
    bool accepted = !special_area_ || !special_area_->HasFreeCells();
    if (!accepted) accepted = !special_area_->HasCellIndex(cell) && grid->AreCellsInRangeExist(1, footprint);
    if (!accepted) {
        ShowWarning();
        return false;
    }
    // Taken out before the callbacks run, so the hovercraft is no longer pending while it lands. A
    // refused tap returns above and leaves the choice in place for another try.
    Choice choice = std::move(*choice_);
    choice_.reset();
    // Marked before the squad exists: until the squad is formed, this mark is what makes
    // OnSquadButtonPress ignore the button.
    SetSuccessDeployedHovercraft(choice.index);
    if (choice.OnDeployment) choice.OnDeployment();
    DeployUnitsFromHovercraft(choice, cell, PointerPosition());
    if (callbacks_.RemoveActivatedButtonAnimation) callbacks_.RemoveActivatedButtonAnimation();
    // Only a battle never started: one that has ended is not started again.
    if (mode_.IsBattleNeverStarted()) mode_.StartBattle();
    return true;
}

// Shows the message in the middle of the screen and leaves it to its animation: it grows from half
// to full size in 1.5 s and is then detached. Each refused tap makes a new one.
void SquadDeployment::ShowWarning() {
    zun::ObjectPtr base = mode_.GetCallbacks().GetEnemyBaseObject ? mode_.GetCallbacks().GetEnemyBaseObject() : nullptr;
    zun::ObjectPtr warning = base ? zun::CreateObject(kWarningModel) : nullptr;
    if (!warning) return;
    warning->AttachTo(*base);
    warning->SetGlobalPosition(zun::Application::GetScreenOriginalSize() / 2);
    toolbox::timeline_templates::ChangeScale(*warning, zun::Scale{0.5, 0.5}, zun::Scale{1, 1},
                                             {.duration = kWarningGrowTime, .easing = zun::Easing::QuadOut})
        ->SetDetachObjectOnFinish(true)
        .SetRemoveOnFinish(true);
}

// Starts the landing animation and leaves the rest to its two callbacks. Each touch-down plays a
// sound and gives drone production a chance to start; the completed landing hands all units over
// in one call to UnitsDeployed. Without a platform or units nothing is started.
void SquadDeployment::DeployUnitsFromHovercraft(const Choice& choice, zun::CellIndex cell,
                                                zun::Vector global_position) {
    const HovercraftData data = GetHovercraftData(choice.index);
    if (!data.scheme.platform || data.quantity <= 0) return;
    const BattleMode::Callbacks& mode = mode_.GetCallbacks();
    auto camera = mode.GetCamera;
    HovercraftLandingBase base{
        .CreatePlatformWithModules = mode.CreatePlatformWithModules,
        .CreateLandedUnitInCellIndex = mode.CreateLandedUnitInCellIndex,
        .GetCameraObject = [camera]() -> zun::ObjectPtr {
            Camera* held = camera ? camera() : nullptr;
            return held && held->GetObject() ? held->GetObject()->GetPtr() : nullptr;
        },
        .GetGrid = mode.GetGrid,
        .ShakeCamera =
            [camera](int intensity, int strength, double duration) {
                if (Camera* held = camera ? camera() : nullptr) held->Shake(intensity, strength, duration);
            },
    };
    std::weak_ptr<bool> alive = alive_;
    const int index = choice.index;
    const UnitObject hovercraft = hovercrafts_[index - 1];
    StartHovercraftAnimation({.global_deploy_position = global_position,
                              .cell_index = cell,
                              .scheme = data.scheme,
                              .units_quantity = data.quantity,
                              .level = data.level},
                             base,
                             {.OnUnitLand =
                                  [this, alive](const UnitObject&, int) {
                                      if (alive.expired()) return;
                                      PlayAudio(kDeploySound, zun::GetApplication().GetGame(), zun::SoundGroup::Sound,
                                                false, toolbox::GetRandom().Real(kDeployPitchLow, kDeployPitchHigh));
                                      mode_.TryActivateDroneProductionForDroneSpawners();
                                  },
                              .OnLandingComplete =
                                  [this, alive, index, hovercraft](std::vector<UnitObject> landed) {
                                      if (alive.expired() || !mode_.GetCallbacks().UnitsDeployed) return;
                                      // Counted before the vector is moved away; this number stays
                                      // the base for the losses in OnUnitsQuantityChange.
                                      const int count = static_cast<int>(landed.size());
                                      std::weak_ptr<bool> still = alive;
                                      mode_.GetCallbacks().UnitsDeployed(std::move(landed), hovercraft, index,
                                                                         [this, still, index, count](int, int current) {
                                                                             if (!still.expired())
                                                                                 OnUnitsQuantityChange(index, count,
                                                                                                       current);
                                                                         });
                                  }});
}

// Reports the losses as a total, not as a step: with 10 landed and 7 left it sets 3, and after one
// more death 4. At zero the button is disabled and loses its picture and input as well.
void SquadDeployment::OnUnitsQuantityChange(int index, int landed, int current) {
    const zun::ObjectPtr& button = buttons_[index - 1];
    ShowQuantity(button, current);
    if (current == 0 && button) {
        if (callbacks_.SetButtonEnabled) callbacks_.SetButtonEnabled(button, false);
        button->RenderSwitch().Set(false);
        button->InputSwitch().Set(false);
    }
    mode_.SetLosses(index, GetHovercraftData(index).scheme, landed - current);
}

// ---- Flares

UnitObject SquadDeployment::GetFlareTarget(const UnitObject& unit) {
    // Null stands for the ground: a unit without hit points, one of another owner and an enemy
    // unit that is no building all make the flare fall where the tap was.
    Unit* held = GetUnit(unit);
    if (!held || !held->GetService<Service_HP>()) return nullptr;
    if (held->GetOwner() != battle_owners::kEnemy || held->GetCategory() != UnitCategory::Building) return nullptr;
    return unit;
}

// Throws for the selected squad if it has an armed flare. The task is built now but handed to the
// battle system when the projectile lands, so the squad carries on as before while the flare
// flies.
void SquadDeployment::ApplyFlareIfPossible(const UnitObject& unit, zun::CellIndex cell) {
    System_Battle* battle = GetBattleSystem();
    if (!battle || !battle->HasSelectedSquad()) return;
    // The name first: spending the flare deselects the squad.
    const std::string squad = battle->GetSelectedSquadName();
    auto armed = flares_.find(squad);
    if (armed == flares_.end()) return;
    if (callbacks_.RemoveActivatedButtonAnimation) callbacks_.RemoveActivatedButtonAnimation();
    // Taken out and erased before it runs, so one press pays for one throw.
    std::function<void()> spend = std::move(armed->second);
    flares_.erase(armed);
    if (spend) spend();

    const UnitObject target = GetFlareTarget(unit);
    auto task = std::make_shared<SquadTask>();
    task->name = SquadTask::kFlare;
    task->target_cell_index = cell;
    task->target_unit = target;
    const zun::Vector position = target ? GetUnit(target)->GetPosition() : GetPositionUnderCursor();
    std::weak_ptr<bool> alive = alive_;
    AddFlare(squad, target != nullptr, position, [this, alive, squad, task] {
        if (alive.expired()) return;
        // The marked building may have fallen while the flare flew: the flare then holds the ground.
        if (Unit* marked = GetUnit(task->target_unit.lock()); marked && marked->IsDestroyed())
            task->target_unit.reset();
        if (System_Battle* owner = GetBattleSystem()) owner->SetSquadTask(squad, task);
    });
}

// Sets off two things at once: a mark at the target, which is removed when its animation ends, and
// a projectile whose hit calls on_land and puts the burning flare down. Without the front layer or
// the projectile model the method returns early and on_land is not called.
void SquadDeployment::AddFlare(const std::string& squad, bool on_unit, zun::Vector position,
                               std::function<void()> on_land) {
    Grid* grid = GetGrid();
    zun::ObjectPtr layer = grid ? grid->GetChild(layers::kAirFront) : nullptr;
    if (!layer) return;
    const double duration = BattleMode::kFlareCooldown;

    zun::ObjectPtr holder = zun::Object::Create("FlareMark");
    holder->AttachTo(*layer);
    holder->SetPosition(position);
    if (zun::ObjectPtr mark = zun::CreateObject(on_unit ? kTargetMarkModel : kLandingMarkModel)) {
        mark->AttachTo(*holder);
        const zun::WeakObject weak_holder = holder;
        auto done = [weak_holder] {
            if (zun::ObjectPtr held = weak_holder.lock()) held->Detach();
        };
        if (on_unit) {
            StartTargetMarkAnimation(*holder, duration, *mark, done);
        } else {
            StartLandingMarkAnimation(*holder, duration, *mark, done);
        }
    }

    zun::ObjectPtr projectile = zun::CreateObject(kProjectileModel);
    if (!projectile) return;
    projectile->AttachTo(*layer);
    const zun::WeakObject weak_layer = layer;
    std::weak_ptr<bool> alive = alive_;
    AddProjectileTrajectoryAnimation(
        *projectile, {.start = kFlareLaunchPoint,
                      .end = position,
                      .velocity = kFlareLaunchSpeed,
                      .attach_to_top =
                          [weak_layer](zun::Object& explosion) {
                              if (zun::ObjectPtr held = weak_layer.lock()) explosion.AttachTo(*held);
                          },
                      .on_hit =
                          [this, alive, weak_layer, position, squad, duration, on_land = std::move(on_land)] {
                              // The task comes first, so it does not depend on the flare object
                              // being made. The countdown below starts at the hit, not at the
                              // throw.
                              if (on_land) on_land();
                              zun::ObjectPtr held_layer = weak_layer.lock();
                              zun::ObjectPtr flare = held_layer ? zun::CreateObject(kFlareModel) : nullptr;
                              if (!flare) return;
                              flare->AttachTo(*held_layer);
                              flare->SetPosition(position);
                              if (auto* script = flare->GetScript<Flare>()) {
                                  script->SetTimer(duration, [this, alive, squad] {
                                      if (alive.expired()) return;
                                      // ResetSquadTask expects the squad to exist, hence the
                                      // check. It may also keep the task, if the marked building
                                      // still stands within the squad's reach.
                                      if (System_Battle* battle = GetBattleSystem(); battle && battle->HasSquad(squad))
                                          battle->ResetSquadTask(squad);
                                  });
                              }
                          }});
}

// Passes on the tap whatever became of the landing or the flare, with the same aim as a flare: an
// enemy building's position or the tapped point.
void SquadDeployment::ApplyAbilityIfPossible(const UnitObject& unit) {
    const UnitObject target = GetFlareTarget(unit);
    const zun::Vector position = target ? GetUnit(target)->GetPosition() : GetPositionUnderCursor();
    if (mode_.GetCallbacks().ClickedOnGrid) mode_.GetCallbacks().ClickedOnGrid(position);
}

// ---- The no-landing zone

void SquadDeployment::TryUpdateSpecialArea() {
    // A zone shows the base as it was at one moment, so it is replaced and not changed. Without a
    // shown zone nothing is done, which keeps this call from opening one when no hovercraft is
    // chosen.
    if (!special_area_ || !special_area_->IsShown()) return;
    RemoveSpecialArea();
    CreateSpecialArea();
}

void SquadDeployment::CreateSpecialArea() {
    // Without the callback the pointer stays null, and TryToDeployUnits then sets no limit on the
    // cell.
    special_area_ = callbacks_.CreateSpecialArea ? callbacks_.CreateSpecialArea() : nullptr;
    if (special_area_) special_area_->Show(true, kZoneColor, true);
}

void SquadDeployment::RemoveSpecialArea() {
    if (special_area_ && special_area_->IsShown()) special_area_->Remove();
    special_area_.reset();
}

}  // namespace game
