/*
 * Runs the unit design screen as the hub between three child scripts: the modules grid, the
 * platform carousel and the confirm buttons. Setup hands each child a set of callables, so a
 * module picked or dragged in the grid reaches the carousel through the screen, and a change in
 * the carousel comes back to rebuild the confirm buttons. DisplayMenu fills the children after the
 * zoom-in animation ends, and ConfirmScheme passes the finished design to the owner, through a
 * policy if one is set. Setup has to come before DisplayMenu, because the children work through
 * the callables it installs. Close resets the carousel and hides the screen.
 */
#include "game/ui/unit/UnitDesign.h"

#include "game/common/Scrolling.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game::ui {

ZUN_SCRIPT(UnitDesign)

namespace {

// Gives null once the object is destroyed. The strong reference ends with this function, so use
// the returned pointer within the current call and don't store it.
UnitDesign* Find(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? object->GetScript<UnitDesign>() : nullptr;
}

// A callable that reaches the screen through its object; `fallback` once it is gone.
template <typename Result, typename Action>
auto WithScreen(const zun::WeakObject& weak, Result fallback, Action action) {
    // The captures are copies, so the callable can outlive Setup. The fallback is also what a
    // child receives after the screen is gone, for example 0 for the unit size or an empty list of
    // modules.
    return [weak, fallback, action](auto&&... args) -> Result {
        UnitDesign* screen = Find(weak);
        if (!screen) return fallback;
        return action(*screen, std::forward<decltype(args)>(args)...);
    };
}

// The form for actions without a result, chosen by leaving out the fallback argument. Once the
// screen is gone the call does nothing.
template <typename Action>
auto WithScreen(const zun::WeakObject& weak, Action action) {
    return [weak, action](auto&&... args) {
        if (UnitDesign* screen = Find(weak)) action(*screen, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void UnitDesign::Init(zun::Object& object) {
    InitWorldSpace(object);
    // The children's release handlers expect a built carousel: the screen starts switched off.
    SetScreenShown(false);
}

// The child is looked up by name on each call and not cached. The result is null when the child is
// missing or carries no such script, so callers test it; the same holds for the two getters below.
Platforms* UnitDesign::GetPlatforms() const {
    zun::ObjectPtr child = object_->GetChild("Platforms");
    return child ? child->GetScript<Platforms>() : nullptr;
}

ModulesGrid* UnitDesign::GetModulesGrid() const {
    zun::ObjectPtr child = object_->GetChild("ModulesGrid");
    return child ? child->GetScript<ModulesGrid>() : nullptr;
}

ConfirmOptions* UnitDesign::GetConfirmOptions() const {
    zun::ObjectPtr child = object_->GetChild("ConfirmOptions");
    return child ? child->GetScript<ConfirmOptions>() : nullptr;
}

// Keeps the order of the model's "Modules" array. Without a model the list is empty.
std::vector<std::string> UnitDesign::GetModulesList() const {
    std::vector<std::string> names;
    zun::ModelPtr model = object_->GetModel();
    if (!model) return names;
    for (const zun::DataPtr& entry : model->GetData()->GetDataArray("Modules")) names.push_back(entry->Get("Name"));
    return names;
}

// Reads the size from the level record of the platform now on show, so it follows a swipe to
// another platform. It is 0 when there is no carousel, no platform in the design, no level
// callback, no record, or no "UnitSize" in the record.
int UnitDesign::GetDesignedUnitSize() const {
    Platforms* platforms = GetPlatforms();
    const UnitScheme designed = platforms ? platforms->GetDesignedScheme() : UnitScheme{};
    if (!designed.platform || !callbacks_.GetPlatformLevelData) return 0;
    zun::DataPtr record = callbacks_.GetPlatformLevelData(*designed.platform, designed.level);
    return record ? static_cast<int>(record->GetInt("UnitSize", 0)) : 0;
}

void UnitDesign::Setup(UnitDesignCallbacks callbacks) {
    // The parameter is moved from here, so everything below reads the member callbacks_ instead.
    callbacks_ = std::move(callbacks);
    SetupWorldSpace(callbacks_.world);
    const zun::WeakObject weak = object_->GetPtr();
    if (ModulesGrid* grid = GetModulesGrid()) {
        // Callables taken from callbacks_ are copied into the grid as they are now; changing
        // callbacks_ later would not reach it without another Setup. Those that concern the
        // carousel go through the screen, so the grid needs no knowledge of its sibling.
        grid->Setup(ModulesGridCallbacks{
            .GetModulesList = WithScreen(weak, std::vector<std::string>{},
                                         [](UnitDesign& screen) { return screen.GetModulesList(); }),
            .GetModuleLevel = callbacks_.GetModuleLevel,
            .GetModuleCostData = callbacks_.GetModuleCostData,
            .GetModuleConstructionDuration = callbacks_.GetModuleConstructionDuration,
            .CheckIfEnoughResources = callbacks_.CheckIfEnoughResources,
            .IsModuleUnlocked = callbacks_.IsModuleUnlocked,
            .SetSelectedModuleName = WithScreen(weak,
                                                [](UnitDesign& screen, const std::string& module) {
                                                    if (Platforms* platforms = screen.GetPlatforms())
                                                        platforms->SetSelectedModuleName(module);
                                                }),
            .StartModuleDragging = WithScreen(weak,
                                              [](UnitDesign& screen) {
                                                  if (Platforms* platforms = screen.GetPlatforms())
                                                      platforms->StartModuleDragging();
                                              }),
            .StopModuleDragging = WithScreen(weak,
                                             [](UnitDesign& screen) {
                                                 if (Platforms* platforms = screen.GetPlatforms())
                                                     platforms->StopModuleDragging();
                                             }),
            .GetParent =
                WithScreen(weak, zun::ObjectPtr{}, [](UnitDesign& screen) { return screen.GetObject()->GetPtr(); }),
        });
    }
    // A callable that returns a callable: the outer one reads hovercraft_capacity_getter_ when
    // called, so a getter set after Setup is still seen. An empty inner function means there is no
    // capacity to show, and users have to test for it before calling.
    auto capacity_getter = WithScreen(weak, std::function<double()>{},
                                      [](UnitDesign& screen) { return screen.hovercraft_capacity_getter_; });
    // The carousel and the confirm buttons share this callable, so both work with the same unit
    // size.
    auto unit_size = WithScreen(weak, 0, [](UnitDesign& screen) { return screen.GetDesignedUnitSize(); });
    if (Platforms* platforms = GetPlatforms()) {
        platforms->Setup(PlatformsCallbacks{
            .GetInterfaceType =
                WithScreen(weak, std::string{}, [](UnitDesign& screen) { return screen.interface_type_; }),
            .GetUnitCenterOffset =
                WithScreen(weak, zun::Vector{}, [](UnitDesign& screen) { return screen.GetUnitCenterOffset(); }),
            .SetUnitOffset =
                WithScreen(weak, [](UnitDesign& screen, zun::Vector offset) { screen.SetUnitCenterOffset(offset); }),
            .GetPlatformShemes = WithScreen(weak, std::vector<UnitScheme>{},
                                            [](UnitDesign& screen) { return screen.platform_schemes_; }),
            .CreatePlatformWithModules = callbacks_.world.CreatePlatformWithModules,
            .OnPlatformSchemeChanged = WithScreen(weak, [](UnitDesign& screen) { screen.ShowConfirmSchemeOptions(); }),
            .ApplyHiResToUnit =
                WithScreen(weak, [](UnitDesign& screen, const zun::Object& unit) { screen.ApplyHiResToUnit(unit); }),
            .ApplyHiResToModule =
                WithScreen(weak, [](UnitDesign& screen, IModule& module) { screen.ApplyHiResToModule(module); }),
            .AdjustModuleAnchorAndScale =
                WithScreen(weak, [](UnitDesign& screen, IModule& module,
                                    double ratio) { screen.AdjustModuleAnchorAndScale(module, ratio); }),
            .AdjustUnitAnchorAndScale =
                WithScreen(weak, UnitScales{},
                           [](UnitDesign& screen, const zun::Object& unit, std::optional<double> scale) {
                               return screen.AdjustUnitAnchorAndScale(unit, scale);
                           }),
            .GetHovercraftCapacityGetter = capacity_getter,
            .GetUnitSize = unit_size,
        });
    }
    // The confirm buttons get the design through callables and not as a value, so each query reads
    // the carousel's current state. Without a carousel the design is an empty scheme.
    if (ConfirmOptions* options = GetConfirmOptions()) {
        options->Setup(ConfirmOptionsCallbacks{
            .GetUnitSize = unit_size,
            .GetHovercraftCapacityGetter = capacity_getter,
            .GetDesignedScheme = WithScreen(weak, UnitScheme{},
                                            [](UnitDesign& screen) {
                                                Platforms* platforms = screen.GetPlatforms();
                                                return platforms ? platforms->GetDesignedScheme() : UnitScheme{};
                                            }),
            .GetPredefinedScheme =
                WithScreen(weak, UnitScheme{}, [](UnitDesign& screen) { return screen.predefined_scheme_; }),
            .GetSchemeDifference = WithScreen(weak, UnitScheme{},
                                              [](UnitDesign& screen) {
                                                  Platforms* platforms = screen.GetPlatforms();
                                                  const UnitScheme designed =
                                                      platforms ? platforms->GetDesignedScheme() : UnitScheme{};
                                                  // The argument order matters: the designed scheme
                                                  // comes first, the predefined one it is compared
                                                  // with second.
                                                  return GetSchemeDifference(designed, screen.predefined_scheme_);
                                              }),
            .GetSchemeConstructionDuration = callbacks_.GetSchemeConstructionDuration,
            .GetResourceCostByUnitScheme = callbacks_.GetResourceCostByUnitScheme,
            .GetGemsCostDataByScheme = callbacks_.GetGemsCostDataByUnitScheme,
            .GetGemCostDataByMissingResources = callbacks_.GetGemCostDataByMissingResources,
            .CheckIfEnoughResources = callbacks_.CheckIfEnoughResources,
            .OnNotEnoughResources = callbacks_.OnNotEnoughResources,
            .SpendResources = callbacks_.SpendResources,
            .ConfirmGemSpend = callbacks_.ConfirmGemSpend,
            .ConfirmScheme =
                WithScreen(weak, [](UnitDesign& screen, bool is_instant) { screen.ConfirmScheme(is_instant); }),
            .CloseUnitDesignUI = WithScreen(weak, [](UnitDesign& screen) { screen.CloseWorldSpaceUI(); }),
        });
    }
}

// Only the unit offset is set at once, since the zoom starts right after it. The rest waits in the
// animation's callback, so the children are not yet filled when this function returns.
void UnitDesign::DisplayMenu(const zun::ObjectPtr& unit, std::function<void()> on_appearance_animation_finish) {
    // Any interface type other than the garage takes the world space branch, here and for the
    // background below.
    if (interface_type_ == kGarageInterface)
        SetUnitCenterOffset(kGarageUnitOffset);
    else
        SetWorldSpaceUnitOffset(kWorldSpaceUnitOffset);
    zun::Object* screen = object_;
    PlayZoomInAnimation(unit, [screen, finish = std::move(on_appearance_animation_finish)] {
        auto* self = dynamic_cast<UnitDesign*>(screen->GetScript());
        if (!self) return;
        self->SetScreenShown(true);
        // Takes away buttons left from an earlier opening. The new ones are added further down,
        // once the carousel is set up and has a design to report.
        if (zun::ObjectPtr options = screen->GetChild("ConfirmOptions")) options->DetachChildren();
        AddAlphaFade(*screen, "AppearAnimation", 0, 1, kFadeTime);
        // The grid selects the first unlocked module, which the carousel needs for its mount icons.
        if (ModulesGrid* grid = self->GetModulesGrid()) grid->DisplayModules();
        if (Platforms* platforms = self->GetPlatforms()) {
            // The carousel holds the screen weakly, so this link makes no ownership cycle between
            // parent and child.
            platforms->SetParent(screen->GetPtr());
            platforms->SetupUI();
        }
        self->ShowConfirmSchemeOptions();
        self->SetBackground(zun::CreateObject(self->interface_type_ == kGarageInterface ? kGarageBackgroundModel
                                                                                        : kWorldSpaceFadeModel));
        // Called last, so the owner finds the grid, carousel, buttons and background in place.
        if (finish) finish();
    });
}

// Runs at opening and again on each reported design change. The buttons follow the order of
// scheme_confirm_options_: with "Instant" then "Timed", ShowInstantOption runs before
// ShowTimedOption. Names not listed here are skipped, and an empty list leaves the holder empty.
void UnitDesign::ShowConfirmSchemeOptions() {
    zun::ObjectPtr holder = object_->GetChild("ConfirmOptions");
    ConfirmOptions* options = GetConfirmOptions();
    if (!holder || !options) return;
    // Without this, each change of the design would add another set of buttons to the old one.
    holder->DetachChildren();
    for (const std::string& option : scheme_confirm_options_) {
        if (option == "Instant") options->ShowInstantOption();
        if (option == "Timed") options->ShowTimedOption();
        if (option == "Production") options->ShowProductionOption();
    }
}

void UnitDesign::ConfirmScheme(bool is_instant) {
    Platforms* platforms = GetPlatforms();
    // The design is copied at the moment of the tap. If the policy answers later, the scheme that
    // goes on is the one the player confirmed, even if the carousel has changed since.
    const UnitScheme designed = platforms ? platforms->GetDesignedScheme() : UnitScheme{};
    PlayScreenSound(kClickSound);
    const zun::WeakObject weak = object_->GetPtr();
    // Holds the screen weakly because a policy may keep this callable for a while. If the screen
    // is gone by then, or no confirm handler is set, the call does nothing.
    auto go_on = [weak, designed, is_instant] {
        UnitDesign* screen = Find(weak);
        if (screen && screen->on_confirm_) {
            // The handler is called through a local copy, so it stays alive to its end even if it
            // replaces or clears on_confirm_ while running. The policy below and on_close_ in
            // Close are copied for the same reason.
            OnConfirm confirm = screen->on_confirm_;
            confirm(designed, is_instant);
        }
    };
    if (scheme_confirm_policy_) {
        SchemeConfirmPolicy policy = scheme_confirm_policy_;
        // The policy decides whether the confirm goes through: unless it calls go_on, on_confirm_
        // is not reached.
        policy(designed, go_on);
        return;
    }
    go_on();
}

// The order matters: the owner's handler runs first, while the carousel still holds the design,
// and the resets and hiding follow.
void UnitDesign::Close() {
    if (on_close_) {
        std::function<void()> close = on_close_;
        close();
    }
    if (Platforms* platforms = GetPlatforms()) platforms->Reset();
    Reset();
    // The children read this member through their callables, so from here on they get an empty
    // function, and the next opening doesn't inherit this unit's capacity.
    hovercraft_capacity_getter_ = {};
    SetScreenShown(false);
}

// Passes presses and releases on to the swipe area, and does nothing when the carousel has none.
// It returns false on all paths, so the event is not marked as handled here.
bool UnitDesign::OnInputEvent(const zun::InputEvent& event) {
    Platforms* platforms = GetPlatforms();
    ScrollSpatial* spatial = platforms ? platforms->GetScrollSpatialHandler() : nullptr;
    if (!spatial) return false;
    if (event.kind == zun::InputEvent::Kind::MouseUp) {
        // A release is passed on wherever the pointer is, so a swipe that ends outside the area
        // still gets its end.
        spatial->OnUp(event.position);
    } else if (event.kind == zun::InputEvent::Kind::MouseDown) {
        // A press counts only when the swipe area itself is the object found under the pointer, so
        // pressing something that lies over it doesn't start a swipe.
        if (zun::GetApplication().GetInputSystem().GetObjectAt(event.position) == platforms->GetScrollSpatial())
            spatial->OnDown(event.position);
    }
    return false;
}

}  // namespace game::ui
