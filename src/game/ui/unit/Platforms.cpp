/*
 * Runs a carousel that previews one platform of a scheme list and lets the player mount, replace
 * and remove its modules. SetupUI picks the start index and builds the controls; CreateUnit,
 * called there and after a swipe step, makes the unit, and CreateUnitView scales it and refills
 * its mounts. The scales stored there feed GetDropPoint and PrepareModule, so they must be set
 * before a module is placed. The design is read back from the live unit; mounts and removals
 * change that unit and then fire OnPlatformSchemeChanged. A drag lasts as long as the kDragUpdate
 * component.
 */
#include "game/ui/unit/Platforms.h"

#include <cmath>

#include "game/common/Scrolling.h"
#include "game/world/components/ObjectModule.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

ZUN_SCRIPT(Platforms)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kSlideContainer = "RootContainer->SlideContainer";
constexpr const char* kPlatformName = "RootContainer->PlatformName";
constexpr const char* kMountContainer = "RootContainer->TopContainer->MountContainer";
constexpr const char* kReplaceContainer = "RootContainer->TopContainer->ReplaceContainer";
constexpr const char* kDragContainer = "RootContainer->TopContainer->DragAndDropContainer";
constexpr const char* kScrollSpatialContainer = "RootContainer->ScrollSpatialContainer";
constexpr const char* kRootContainer = "RootContainer";
constexpr const char* kDotContainer = "DotContainer";
constexpr const char* kDotContainerModel = "UI/UnitDesign/Platforms/SlideDots/DotContainer";
constexpr const char* kDotModel = "UI/UnitDesign/Platforms/SlideDots/Dot";
constexpr const char* kCapacityModel = "UI/UnitDesign/Platforms/HovercraftCapacity";
constexpr const char* kScrollSpatialModel = "UI/UnitDesign/Platforms/RootContainer/ScrollSpatial";
constexpr const char* kMountIconModel = "UI/UnitDesign/Platforms/Controls/MountIcon";
constexpr const char* kRemoveStubModel = "UI/UnitDesign/Platforms/Controls/RemoveStub";
constexpr const char* kReplaceIconModel = "UI/UnitDesign/Platforms/Controls/ReplaceIcon";
constexpr const char* kUnmountAnimation = "UnmountAnimation";

zun::Vector Pointer() {
    return zun::GetApplication().GetInputSystem().GetPosition(0);
}

double Distance(zun::Vector a, zun::Vector b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The shader is stored under the name "Grayscale", by which DisplayHovercraftCapacityForPlatform
// finds it again to switch it on and off.
void AddGrayscale(zun::Object& object, bool enabled) {
    zun::DataPtr config = zun::DataStorage::Create();
    config->Set("Path", "Grayscale");
    config->Set("ShaderType", "2");
    config->Set("Enabled", enabled);
    object.AddComponentPtr(zun::Shader::FromData(object, *config), "Grayscale");
}

// The two vectors are pairs, not points: x is the scale and y the alpha. A running animation of
// the same name is removed first, so two never fight over the object. The raw pointer is enough
// because the timeline sits on the object it changes.
void TweenScaleAndAlpha(zun::Object& object, const std::string& name, zun::Vector from, zun::Vector to, double duration,
                        std::function<void()> at_end = {}) {
    zun::Object* target = &object;
    object.RemoveComponent(name);
    auto& timeline = object.AddComponent<zun::Timeline>(name)
                         ->BindSetter([target](std::span<const double> values) {
                             target->SetScale(values[0]);
                             target->SetAlpha(values[1]);
                         })
                         .Tween(0, {from.x, from.y})
                         .Tween(duration, {to.x, to.y}, zun::Easing::QuadOut);
    if (at_end) timeline.Call(std::move(at_end));
    timeline.SetRemoveOnFinish(true);
}

// A tap area on a child of `icon`, centred at `centre`: a release calls `action`.
void AddTapArea(zun::Object& icon, const std::string& name, double size, zun::Vector centre,
                std::function<void()> action) {
    zun::ObjectPtr area = zun::Object::Create(name);
    // The rectangle is given by its corner, in the icon's own units: size 100 around (30, -40)
    // becomes a corner at (-20, -90).
    area->AddComponent<zun::Rectangle>("", zun::Rect{centre.x - size / 2, centre.y - size / 2, size, size});
    area->AttachTo(icon);
    area->SetOnMouseUp([action = std::move(action)](const zun::PointerEvent&) { action(); });
}

Platforms* Find(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? object->GetScript<Platforms>() : nullptr;
}

}  // namespace

void Platforms::Init(zun::Object& object) {
    zun::Script::Init(object);
    // Without a selected module no mount icons are made, and MountModule and StartModuleDragging
    // return early.
    selected_module_name_.reset();
}

// The platform is looked up from the unit on each call, so it cannot lag behind after the carousel
// has made another unit.
std::shared_ptr<IPlatform> Platforms::ActivePlatform() const {
    return active_unit_ ? PlatformOfUnit(*active_unit_) : nullptr;
}

// Dots and swipe area of an earlier opening are taken away first, so that opening again does not
// stack them. CreateUnit comes last because it lights the active dot and fills the capacity
// indicator, which must exist by then.
void Platforms::SetupUI() {
    if (zun::ObjectPtr root = Child(kRootContainer))
        if (zun::ObjectPtr dots = root->GetChild(kDotContainer)) dots->Detach();
    if (scroll_spatial_) scroll_spatial_->Detach();
    scroll_spatial_.reset();
    const std::vector<UnitScheme> schemes =
        callbacks_.GetPlatformShemes ? callbacks_.GetPlatformShemes() : std::vector<UnitScheme>{};
    // The index counts from 1. The first scheme marked predefined is the start, and without one it
    // is the first in the list: if the third is the first marked, the index is 3.
    platform_index_ = 1;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        if (schemes[i].predefined.value_or(false)) {
            platform_index_ = static_cast<int>(i) + 1;
            break;
        }
    }
    // A single platform gives nothing to swipe to, so it gets no dots, indicator or swipe area.
    if (schemes.size() > 1) {
        AddSlideDots();
        AddCapacityIndicator();
        AddSwipeArea();
    }
    CreateUnit();
}

void Platforms::Reset() {
    if (capacity_indicator_) capacity_indicator_->Detach();
    capacity_indicator_.reset();
    // The update goes before the carried module, because it moves that module through a raw
    // pointer.
    if (IsDragging()) object_->RemoveComponent(kDragUpdate);
    if (zun::ObjectPtr drag = Child(kDragContainer)) drag->DetachChildren();
}

ScrollSpatial* Platforms::GetScrollSpatialHandler() const {
    return scroll_spatial_ ? scroll_spatial_->GetScript<ScrollSpatial>() : nullptr;
}

UnitScheme Platforms::GetCurrentScheme() const {
    const std::vector<UnitScheme> schemes =
        callbacks_.GetPlatformShemes ? callbacks_.GetPlatformShemes() : std::vector<UnitScheme>{};
    // An empty list or an index outside it gives an empty scheme. CreateUnit sees that it has no
    // platform name and shows no unit.
    if (platform_index_ < 1 || platform_index_ > static_cast<int>(schemes.size())) return {};
    return schemes[platform_index_ - 1];
}

// This describes the preview as it stands, with the player's changes, while GetCurrentScheme
// returns the entry the preview was made from. Without an active platform the scheme is empty.
UnitScheme Platforms::GetDesignedScheme() const {
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (!platform) return {};
    Unit* unit = GetUnit(*active_unit_);
    return UnitScheme{.platform = platform->GetName(),
                      .level = platform->GetLevel(),
                      .modules = unit ? GetUnitMountedModulesNames(*unit) : MountedNames{}};
}

// A result of 0 means no unit fits: CreateUnit then turns the platform gray, the indicator goes
// gray, and HighlightAvailableMountPoints makes no mount icons.
int Platforms::GetPlatformQuantityToFreeSpace() const {
    return UnitsPerHovercraft(
        callbacks_.GetHovercraftCapacityGetter ? callbacks_.GetHovercraftCapacityGetter() : std::function<double()>{},
        callbacks_.GetUnitSize ? callbacks_.GetUnitSize() : 0);
}

void Platforms::DisplayHovercraftCapacityForPlatform() {
    if (!capacity_indicator_) return;
    const int quantity = GetPlatformQuantityToFreeSpace();
    SetObjectText(capacity_indicator_->GetChild("Text"), std::to_string(quantity));
    // The shader was added switched off together with the indicator, so here it just follows the
    // number, and turns off again when a later platform fits.
    if (auto* shader = capacity_indicator_->GetComponent<zun::Shader>("Grayscale")) shader->SetEnabled(quantity == 0);
}

// ---- Dots, indicator, swipe

void Platforms::AddSlideDots() {
    zun::ObjectPtr root = Child(kRootContainer);
    zun::ObjectPtr dots = zun::CreateObject(kDotContainerModel);
    if (!root || !dots) return;
    dots->SetName(kDotContainer);
    dots->AttachTo(*root);
    // The callback is used without a test: SetupUI comes here after it has returned more than one
    // scheme.
    const std::size_t count = callbacks_.GetPlatformShemes().size();
    for (std::size_t i = 1; i <= count; ++i) {
        zun::ObjectPtr dot = zun::CreateObject(kDotModel);
        if (!dot) continue;
        // The number is the dot's key, which HighlightActiveDot compares with the platform index.
        dot->SetName(std::to_string(i));
        dot->AttachTo(*dots);
        dot->SetPosition({kDotStep * static_cast<double>(i), 0});
    }
    // Centred under the unit.
    dots->SetPosition(dots->GetPosition() - zun::Vector{kDotStep * static_cast<double>(count + 1) / 2, 0});
}

void Platforms::HighlightActiveDot() {
    zun::ObjectPtr root = Child(kRootContainer);
    zun::ObjectPtr dots = root ? root->GetChild(kDotContainer) : nullptr;
    if (!dots) return;
    for (const zun::ObjectPtr& dot : dots->GetChildren()) {
        if (zun::ObjectPtr selected = dot->GetChild("SelectedDot"))
            selected->RenderSwitch().Set(dot->GetName() == std::to_string(platform_index_));
    }
}

// A new indicator replaces the old one, so a second call leaves a single indicator on the screen.
void Platforms::AddCapacityIndicator() {
    if (capacity_indicator_) capacity_indicator_->Detach();
    capacity_indicator_ = zun::CreateObject(kCapacityModel);
    if (!capacity_indicator_) return;
    capacity_indicator_->AttachTo(*object_);
    AddGrayscale(*capacity_indicator_, false);
}

void Platforms::AddSwipeArea() {
    zun::ObjectPtr container = Child(kScrollSpatialContainer);
    scroll_spatial_ = zun::CreateObject(kScrollSpatialModel);
    if (!container || !scroll_spatial_) return;
    scroll_spatial_->AttachTo(*container);
    auto* spatial = scroll_spatial_->GetScript<ScrollSpatial>();
    if (!spatial) return;
    zun::WeakObject self = object_->GetPtr();
    // The area's own handler holds it weakly; a shared pointer stored there would keep the area
    // alive through itself. A release before the threshold removes the watch, and the carousel
    // stays where it is.
    zun::WeakObject area = scroll_spatial_;
    spatial->SetOnDown([self](zun::Vector position) {
        if (Platforms* found = Find(self)) found->OnSwipePress(position);
    });
    spatial->SetOnUp([area](zun::Vector) {
        if (zun::ObjectPtr held = area.lock()) held->RemoveComponent(kSwipeUpdate);
    });
}

void Platforms::OnSwipePress(zun::Vector press) {
    if (!scroll_spatial_) return;
    scroll_spatial_->RemoveComponent(kSwipeUpdate);
    zun::WeakObject self = object_->GetPtr();
    zun::Object* area = scroll_spatial_.get();
    // On the area itself: it ends with the area.
    scroll_spatial_->AddComponent<zun::CustomUpdate>(kSwipeUpdate, [self, area, press](double) {
        const zun::Vector offset = Pointer() - press;
        if (std::hypot(offset.x, offset.y) <= kSwipeThreshold) return;
        // A swipe counts as horizontal within 1 radian, about 57 degrees, of either side. An
        // offset of (-120, 40) has the angle 2.82, which lies within 1 of pi, so it is horizontal;
        // its negative x moves on to the next platform.
        double angle = std::atan2(offset.y, offset.x);
        if (angle < 0) angle += 2 * kPi;
        const bool horizontal = angle <= 1 || angle >= 2 * kPi - 1 || (angle >= kPi - 1 && angle <= kPi + 1);
        Platforms* found = Find(self);
        if (horizontal && found) {
            // The carousel does not wrap: a swipe to the right on platform 1 gives 0, which is out
            // of range and changes nothing. The press is used up all the same, as it is by a
            // vertical swipe past the threshold.
            const int next = found->platform_index_ + (offset.x > 0 ? -1 : 1);
            const int count = static_cast<int>(found->callbacks_.GetPlatformShemes().size());
            if (next >= 1 && next <= count) {
                found->platform_index_ = next;
                found->CreateUnit();
            }
        }
        // One press moves the carousel one step at most.
        area->RemoveComponent(kSwipeUpdate);
    });
}

// ---- The unit

void Platforms::CreateUnit() {
    const UnitScheme scheme = GetCurrentScheme();
    // Without the factory callback or a platform name the unit is empty, and the old preview is
    // cleared from the slide so that it does not stand for a platform that is no longer there.
    active_unit_ = callbacks_.CreatePlatformWithModules && scheme.platform
                       ? callbacks_.CreatePlatformWithModules(scheme)
                       : zun::ObjectPtr{};
    if (!active_unit_) {
        if (zun::ObjectPtr slide = Child(kSlideContainer)) slide->DetachChildren();
        return;
    }
    // The preview itself takes no input; taps are meant for the icons and stubs that lie in
    // containers of their own.
    active_unit_->InputSwitch().Set(false);
    if (std::shared_ptr<IPlatform> platform = ActivePlatform()) {
        // The ground shadow belongs to the world: the preview floats over the screen.
        if (auto* object_platform = dynamic_cast<ObjectPlatform*>(platform.get()))
            if (const zun::ObjectPtr& shadow = object_platform->GetShadow()) shadow->RenderSwitch().Set(false);
        for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
            if (auto* module = dynamic_cast<ObjectModule*>(platform->GetMountPoint(index).GetModule().get()))
                module->SetEnabled(false);
        }
    }
    CreateUnitView();
    HighlightActiveDot();
    // With room for at least one unit the player gets the mount controls. With none, the controls
    // of the previous platform are cleared and the new platform's picture turns gray.
    if (GetPlatformQuantityToFreeSpace() > 0) {
        HighlightAvailableMountPoints();
        return;
    }
    if (zun::ObjectPtr mounts = Child(kMountContainer)) mounts->DetachChildren();
    if (zun::ObjectPtr replace = Child(kReplaceContainer)) replace->DetachChildren();
    if (std::shared_ptr<IPlatform> platform = ActivePlatform())
        if (zun::ObjectPtr state = CurrentState(*platform)) AddGrayscale(*state, true);
}

// The steps build on each other. The unit is attached and turned, gets its large pictures and then
// its scale; the modules follow, because their size and place come from that scale. The change
// callback comes after the modules, so a listener that reads GetDesignedScheme finds them mounted.
void Platforms::CreateUnitView() {
    zun::ObjectPtr slide = Child(kSlideContainer);
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (!slide || !platform) return;
    slide->DetachChildren();
    active_unit_->AttachTo(*slide);
    active_unit_->SetPosition(callbacks_.GetUnitCenterOffset ? callbacks_.GetUnitCenterOffset() : zun::Vector{});
    const bool garage = callbacks_.GetInterfaceType && callbacks_.GetInterfaceType() == kGarageInterface;
    if (garage) TurnTo(*platform, kAngle135);
    if (callbacks_.ApplyHiResToUnit) callbacks_.ApplyHiResToUnit(*active_unit_);
    if (callbacks_.AdjustUnitAnchorAndScale)
        scales_ = callbacks_.AdjustUnitAnchorAndScale(*active_unit_,
                                                      garage ? std::optional<double>(kGarageScale) : std::nullopt);
    if (garage) {
        // The picture, not the unit's pivot, stands near the offset: the shift is in the picture's own units.
        if (zun::ObjectPtr state = CurrentState(*platform)) {
            // The shift is the distance from the picture's middle to its anchor: anchor (100, 120)
            // in a picture of 200 by 200 gives (0, 20), which is added to the unit's position.
            const zun::Vector shift = state->GetAnchor() - state->GetSizeWithChildren() / 2;
            active_unit_->SetPosition(active_unit_->GetPosition() + shift);
        }
    }
    // The factory mounted the modules at the player's levels: a preview shows them at level 1, switched off.
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
        const std::shared_ptr<IModule> mounted = platform->GetMountPoint(index).GetModule();
        if (!mounted) continue;
        // The name is copied before the unmount, as it is what the new module is made from. If
        // that model cannot be made, the mount point stays empty.
        const std::string name = mounted->GetName();
        platform->UnmountModule(index);
        zun::ObjectPtr object = zun::CreateObject(std::string(kModulesModelFolder) + name);
        std::shared_ptr<IModule> module = object ? GetScriptComponent<IModule>(*object) : nullptr;
        if (!module) continue;
        module->SetLevel(1);
        platform->MountModule(index, module);
        PrepareModule(*module, index);
    }
    // The appearance starts after the modules are placed. They are set by global position, and
    // under a parent at scale 0 that gives no usable local one.
    if (garage) {
        zun::Object* unit = active_unit_.get();
        const double target = scales_.target;
        unit->RemoveComponent("UnitAppearAnimation");
        unit->AddComponent<zun::Timeline>("UnitAppearAnimation")
            ->BindSetter([unit](std::span<const double> values) {
                unit->SetScale(values[0]);
                unit->SetAlpha(values[1]);
            })
            .Tween(0, {0, 0})
            .Tween(kMountTime, {target, 1}, zun::Easing::QuadOut)
            .SetRemoveOnFinish(true);
    }
    if (callbacks_.OnPlatformSchemeChanged) callbacks_.OnPlatformSchemeChanged();
    if (callbacks_.GetPlatformShemes().size() > 1) DisplayHovercraftCapacityForPlatform();
    SetObjectText(Child(kPlatformName), Localized(platform->GetName()));
}

// The module must already be mounted, since its global position is resolved through its parent.
// The position is set last, after the turn, the large picture and the new anchor and scale.
void Platforms::PrepareModule(IModule& module, MountIndex index) {
    TurnTo(module, kAngle135);
    if (auto* object_module = dynamic_cast<ObjectModule*>(&module)) object_module->SetEnabled(false);
    if (callbacks_.ApplyHiResToModule) callbacks_.ApplyHiResToModule(module);
    // The module hangs under a unit that has its own scale, so that scale is divided out: relative
    // 0.6 and target 1.2 give a ratio of 0.5, and 0.5 times 1.2 is 0.6 again. A target of 0 gives
    // a ratio of 1 instead of a division by zero.
    const double ratio = scales_.target > 0 ? scales_.relative / scales_.target : 1;
    if (callbacks_.AdjustModuleAnchorAndScale) callbacks_.AdjustModuleAnchorAndScale(module, ratio);
    if (zun::Object* object = module.GetObject()) object->SetGlobalPosition(GetDropPoint(index));
}

// This is the one source of mount places for icons, stubs, drops and modules, in global
// coordinates. A visual layer at (1000, 600), a mount point at (40, -20) and a relative scale of
// 1.5 give (1060, 570). Without a visual layer, or with an index out of range, the result is a
// default vector, so callers check the index first.
zun::Vector Platforms::GetDropPoint(MountIndex index) const {
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    auto* object_platform = dynamic_cast<ObjectPlatform*>(platform.get());
    zun::ObjectPtr visual = object_platform ? object_platform->GetVusialLayer() : nullptr;
    if (!visual || index < 1 || index > platform->GetMountPointsCount()) return {};
    return visual->GetGlobalPosition() + platform->GetMountPoint(index).GetPosition() * scales_.relative;
}

// ---- Mount icons and removal stubs

void Platforms::HighlightAvailableMountPoints() {
    zun::ObjectPtr mounts = Child(kMountContainer);
    if (!mounts) return;
    mounts->DetachChildren();
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (platform && selected_module_name_ && GetPlatformQuantityToFreeSpace() > 0) {
        zun::WeakObject self = object_->GetPtr();
        for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
            if (platform->GetMountPoint(index).GetModule()) continue;
            zun::ObjectPtr icon = zun::CreateObject(kMountIconModel);
            if (!icon) continue;
            icon->SetName("MountIcon" + std::to_string(index));
            icon->AttachTo(*mounts);
            icon->SetGlobalPosition(GetDropPoint(index) + kMountIconLift);
            zun::Object* raw_icon = icon.get();
            AddTapArea(*icon, "MountIconRect", kTapAreaSize, {0, 0}, [self, raw_icon, index] {
                // The tap area goes first: the rebuild that the mount makes would find it again.
                if (zun::ObjectPtr area = raw_icon->GetChild("MountIconRect")) area->Detach();
                if (Platforms* found = Find(self)) found->MountModule(index, MountAnimation::FromSky);
            });
        }
    }
    SetupModulesRemoval();
}

// Stubs stand on the occupied points and share their container with the replace icons of a drag,
// so clearing it here also ends the look of the drag.
void Platforms::SetupModulesRemoval() {
    zun::ObjectPtr replace = Child(kReplaceContainer);
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (!replace) return;
    replace->DetachChildren();
    if (!platform) return;
    zun::WeakObject self = object_->GetPtr();
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
        const std::shared_ptr<IModule>& module = platform->GetMountPoint(index).GetModule();
        if (!module || !module->GetObject()) continue;
        zun::ObjectPtr stub = zun::CreateObject(kRemoveStubModel);
        if (!stub) continue;
        stub->SetName("RemoveStub" + std::to_string(index));
        stub->AttachTo(*replace);
        stub->SetGlobalPosition(GetDropPoint(index));
        // The stub remembers its module weakly, next to the index. The index alone could point to
        // another module by the time the removal finishes.
        zun::WeakObject module_object = module->GetObject()->GetPtr();
        // On the stub's cross, which stands above and right of the module: of two neighbours, each cross takes
        // the taps on itself.
        AddTapArea(*stub, "RemoveStubRect", kTapAreaSize, kRemoveStubCross, [self, index, module_object] {
            if (Platforms* found = Find(self)) found->RemoveModule(index, module_object);
        });
    }
}

void Platforms::RemoveModule(MountIndex index, const zun::WeakObject& module_object) {
    zun::ObjectPtr object = module_object.lock();
    // The running animation serves as the mark that a removal is under way, so a second tap on the
    // same stub does nothing.
    if (!object || object->GetComponentByName(kUnmountAnimation)) return;
    zun::WeakObject self = object_->GetPtr();
    const zun::Vector start{object->GetScale().x, 1};
    // The module stays mounted while it shrinks, and GetDesignedScheme counts it until the
    // animation ends. By then the player may have moved to another platform, perhaps with fewer
    // mount points, so the platform, the module and the index are checked again.
    TweenScaleAndAlpha(*object, kUnmountAnimation, start, {0, 0}, kUnmountTime, [self, index, module_object] {
        Platforms* found = Find(self);
        zun::ObjectPtr held = module_object.lock();
        std::shared_ptr<IPlatform> platform = found ? found->ActivePlatform() : nullptr;
        if (!platform || !held || index > platform->GetMountPointsCount()) return;
        const std::shared_ptr<IModule>& mounted = platform->GetMountPoint(index).GetModule();
        // Only the module this stub was made for: a drop may have replaced it meanwhile.
        if (!mounted || mounted->GetObject() != held.get()) return;
        platform->UnmountModule(index);
        found->HighlightAvailableMountPoints();
        if (found->callbacks_.OnPlatformSchemeChanged) found->callbacks_.OnPlatformSchemeChanged();
    });
}

// Puts a new copy of the selected module on the point, in place of what is there. The copy is made
// before the old module is unmounted, so a model that cannot be made leaves the design as it was.
void Platforms::MountModule(MountIndex index, MountAnimation animation) {
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (!platform || !selected_module_name_ || index < 1 || index > platform->GetMountPointsCount()) return;
    zun::ObjectPtr object = zun::CreateObject(std::string(kModulesModelFolder) + *selected_module_name_);
    std::shared_ptr<IModule> module = object ? GetScriptComponent<IModule>(*object) : nullptr;
    if (!module) return;
    module->SetLevel(1);
    if (platform->GetMountPoint(index).GetModule()) {
        platform->UnmountModule(index);
        if (zun::ObjectPtr replace = Child(kReplaceContainer)) replace->DetachChildren();
        if (zun::ObjectPtr mounts = Child(kMountContainer)) mounts->DetachChildren();
    }
    // Mounting comes first and gives the object its parent; PrepareModule then sets its final
    // scale and position, which both animations below take as their end values.
    platform->MountModule(index, module);
    PrepareModule(*module, index);
    const double scale = object->GetScale().x;
    zun::Object* target = object.get();
    if (animation == MountAnimation::FromSky) {
        // The animation sets local positions, so the start, a global point kMountFromSkyHeight
        // away from the drop point in y, is converted through the parent. The end is the place
        // PrepareModule has just set.
        const zun::Vector end = object->GetPosition();
        const zun::Vector start =
            target->GetParent()->GlobalToLocal(GetDropPoint(index) + zun::Vector{0, -kMountFromSkyHeight});
        object->AddComponent<zun::Timeline>("MountFromSky")
            ->BindSetter([target](std::span<const double> values) {
                target->SetPosition({values[0], values[1]});
            })
            .Tween(0, {start.x, start.y})
            .Tween(kMountTime, {end.x, end.y}, zun::Easing::QuadOut)
            .SetRemoveOnFinish(true);
    } else {
        // A dropped module is already at its place, so it grows there from 0 to its own scale
        // instead of flying in.
        object->AddComponent<zun::Timeline>("MountByDragAndDrop")
            ->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); })
            .Tween(0, {0})
            .Tween(kMountTime, {scale}, zun::Easing::QuadOut)
            .SetRemoveOnFinish(true);
    }
    // The rebuild comes after the mount, so the point that was filled loses its icon and gets a
    // removal stub.
    HighlightAvailableMountPoints();
    if (callbacks_.OnPlatformSchemeChanged) callbacks_.OnPlatformSchemeChanged();
}

// ---- Dragging

bool Platforms::IsDragging() const {
    return object_ && object_->GetComponentByName(kDragUpdate) != nullptr;
}

// Starts carrying the selected module. The removal stubs make way for replace icons on the
// occupied points, and StopModuleDragging brings the stubs back. Without a platform, a selected
// module or a drag container nothing is carried.
void Platforms::StartModuleDragging() {
    if (zun::ObjectPtr mounts = Child(kMountContainer)) mounts->DetachChildren();
    if (IsDragging()) StopModuleDragging();
    zun::ObjectPtr drag = Child(kDragContainer);
    std::shared_ptr<IPlatform> platform = ActivePlatform();
    if (!drag || !platform || !selected_module_name_) return;
    drag->DetachChildren();
    draggable_module_ = MakeDraggedModule(*selected_module_name_);
    if (!draggable_module_) return;
    draggable_module_->SetGlobalPosition(Pointer());
    std::vector<zun::Vector> drops;
    // The drop points are worked out once and copied into the update, which is enough because the
    // preview stands still during a drag.
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) drops.push_back(GetDropPoint(index));
    zun::Object* module = draggable_module_.get();
    // The module follows the pointer and jumps to a drop point closer than kDropSize, to show
    // where it would land. The raw pointer stays valid because draggable_module_ holds the module
    // until the update is removed.
    object_->AddComponent<zun::CustomUpdate>(kDragUpdate, [module, drops](double) {
        module->SetGlobalPosition(Pointer());
        // In index order, so that of two in range the higher index wins.
        for (const zun::Vector& drop : drops)
            if (Distance(drop, Pointer()) < kDropSize) module->SetGlobalPosition(drop);
    });
    zun::ObjectPtr replace = Child(kReplaceContainer);
    if (!replace) return;
    replace->DetachChildren();
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
        if (!platform->GetMountPoint(index).GetModule()) continue;
        zun::ObjectPtr icon = zun::CreateObject(kReplaceIconModel);
        if (!icon) continue;
        icon->AttachTo(*replace);
        icon->SetGlobalPosition(GetDropPoint(index));
        zun::Object* raw = icon.get();
        // Once an icon has fully appeared its updates are switched off, as it stands still from
        // then on.
        TweenScaleAndAlpha(*icon, "IconAppearAnimation", {0, 0}, {1, 1}, kIconAppearTime,
                           [raw] { raw->UpdateSwitch().Set(false); });
    }
}

zun::ObjectPtr Platforms::MakeDraggedModule(const std::string& name) {
    zun::ObjectPtr drag = Child(kDragContainer);
    if (!drag || !callbacks_.CreatePlatformWithModules) return nullptr;
    // A hidden carrier gives the module its mounted look, turned, switched off and in its large picture, and lets it
    // go again: the module belongs to no platform while it is carried.
    zun::ObjectPtr carrier = callbacks_.CreatePlatformWithModules(UnitScheme{.platform = kCarrierPlatform, .level = 1});
    std::shared_ptr<IPlatform> platform = carrier ? PlatformOfUnit(*carrier) : nullptr;
    zun::ObjectPtr object = zun::CreateObject(std::string(kModulesModelFolder) + name);
    std::shared_ptr<IModule> module = object ? GetScriptComponent<IModule>(*object) : nullptr;
    // The carrier needs at least one mount point, for the module is mounted on its point 1 below.
    // On failure the result is null and StartModuleDragging stops before it adds the update.
    if (!platform || !module || platform->GetMountPointsCount() < 1) return nullptr;
    carrier->RenderSwitch().Set(false);
    carrier->AttachTo(*drag);
    module->SetLevel(1);
    platform->MountModule(1, module);
    TurnTo(*module, kAngle135);
    if (auto* object_module = dynamic_cast<ObjectModule*>(module.get())) object_module->SetEnabled(false);
    if (callbacks_.ApplyHiResToModule) callbacks_.ApplyHiResToModule(*module);
    // The same ratio as in PrepareModule, so the carried module matches a mounted one in size.
    const double ratio = scales_.target > 0 ? scales_.relative / scales_.target : 1;
    if (callbacks_.AdjustModuleAnchorAndScale) callbacks_.AdjustModuleAnchorAndScale(*module, ratio);
    // The scale the module keeps against its platform: carried outside the unit, it grows to the unit's scale on top.
    const double own = object->GetScale().x;
    // The scale is read before the unmount, while the module still has its mounted look. Outside
    // the unit the target scale is missing from its parents and is multiplied in: own scale 0.5
    // and target 1.2 end at 0.6.
    platform->UnmountModule(1);
    object->AttachTo(*drag);
    carrier->Detach();
    // The carried module lies under the pointer, so it must take no input of its own.
    object->InputSwitch().Set(false);
    TweenScaleAndAlpha(*object, "ModuleScaleAnimation", {own, 0}, {own * scales_.target, kDragAlpha}, kDragStartTime);
    return object;
}

void Platforms::StopModuleDragging() {
    if (IsDragging()) {
        // The update is removed before anything is mounted. A release can reach this method twice,
        // through the grid's callback and through OnInputEvent; the second call then finds no drag
        // and mounts nothing.
        object_->RemoveComponent(kDragUpdate);
        std::shared_ptr<IPlatform> platform = ActivePlatform();
        if (platform) {
            // The pointer decides the drop, not the picture, and is read once for the whole loop.
            // A release further than kDropSize from the mount points mounts nothing, and the
            // carried module just disappears.
            const zun::Vector pointer = Pointer();
            for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index)
                if (Distance(GetDropPoint(index), pointer) < kDropSize) MountModule(index, MountAnimation::DragAndDrop);
        }
    }
    if (zun::ObjectPtr drag = Child(kDragContainer)) drag->DetachChildren();
    draggable_module_.reset();
    // The controls are rebuilt even when nothing was dropped, because the start of the drag took
    // them away.
    HighlightAvailableMountPoints();
}

bool Platforms::OnInputEvent(const zun::InputEvent& event) {
    // A release anywhere ends the drag, also far from the card where it began. The test for a
    // running drag keeps ordinary taps from rebuilding the icons.
    if (event.kind == zun::InputEvent::Kind::MouseUp && IsDragging()) StopModuleDragging();
    return false;
}

}  // namespace game::ui
