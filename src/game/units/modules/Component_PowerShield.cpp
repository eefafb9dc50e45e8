/*
 * Puts a power shield on a unit: a service that holds the shield's points, a dome over the
 * platform, a bar on the module and the module's own look. Enable waits, then AddShieldService
 * creates the service and the bar and Activate raises the dome. From then on the service drives
 * the pictures through OnShieldChange, which flashes the dome, moves the bar or, at zero, calls
 * BreakDown. `dome_` is set only while a dome stands on the unit's top layer, and the methods that
 * touch it test it first.
 */
#include "game/units/modules/Component_PowerShield.h"

#include <algorithm>

#include "game/common/ProgressBar.h"
#include "game/common/ReusablesMap.h"
#include "game/units/modules/WeaponModule.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(Component_PowerShield)

namespace {

constexpr zun::Vector kBarSize{100, 10};
constexpr zun::Color kBarColor{1, 86 / 255.0, 154 / 255.0, 1};
constexpr double kBarHeightDivisor = 1.5;

// The timeline belongs to the dome it changes, so the plain pointer in the setter cannot outlive
// its object. The returned reference lasts only as long as the component stays on the dome.
zun::Timeline& DomeAlphaTimeline(zun::Object& dome, const char* name) {
    zun::Object* target = &dome;
    return dome.AddComponent<zun::Timeline>(name)->BindSetter(
        [target](std::span<const double> v) { target->SetAlpha(v[0]); });
}

void StopBlinking(zun::Object& dome) {
    dome.RemoveComponent(Component_PowerShield::kBlinking);
    dome.RemoveComponent(Component_PowerShield::kDamageBlinking);
}

}  // namespace

// Removing the old pulse first makes repeated calls harmless; two cyclic timelines would both set
// the alpha.
void StartShieldBlinking(zun::Object& dome) {
    dome.RemoveComponent(Component_PowerShield::kBlinking);
    DomeAlphaTimeline(dome, Component_PowerShield::kBlinking)
        .Tween(0, {0.8})
        .Tween(1, {0.6})
        .Tween(1, {0.8})
        .SetCyclic(true);
}

void StartShieldDamageBlinking(zun::Object& dome) {
    StopBlinking(dome);
    zun::Object* target = &dome;
    DomeAlphaTimeline(dome, Component_PowerShield::kDamageBlinking)
        .Tween(0, {0.8})
        .Tween(0.05, {0.3})
        .Tween(0.15, {0.8})
        .Call([target] { StartShieldBlinking(*target); })
        .SetRemoveOnFinish(true);
}

// The pictures lie under the module's own model path, so each module model brings its own dome,
// states and effects.
std::string Component_PowerShield::ResourcePath(std::string_view name) const {
    zun::Object* object = GetObject();
    return (object ? object->GetModelPath() : std::string()) + "/" + std::string(name);
}

void Component_PowerShield::Enable() {
    ObjectModule::Enable();
    zun::Object* object = GetObject();
    if (!object) return;
    // On the module's own object: gone with the module.
    object->AddAction(kServiceDelay, [this] {
        // The service comes first because Activate, called from it, creates the dome that FitDome
        // then sizes. The turn callback is set once and outlives a dome, so it has to test for
        // one.
        AddShieldService();
        FitDome();
        SetOnRotate([this] {
            if (dome_) FitDome();
        });
    });
}

// The dome hangs on the unit's top layer, not on the module's object, and would stay on the unit
// if it were not detached here. The regeneration update is removed by name, without going through
// the service.
void Component_PowerShield::Disable() {
    ObjectModule::Disable();
    if (dome_) {
        dome_->Detach();
        dome_.reset();
    }
    if (zun::Object* object = GetObject()) object->RemoveComponent(kRegenerationUpdate);
    GetServices().Remove(IPowerShield::kName);
}

void Component_PowerShield::AddShieldService() {
    zun::Object* object = GetObject();
    const zun::DataPtr& data = GetModuleLevelData();
    if (!object || !data) return;
    auto value = [&](std::string_view key) { return ReadModuleLevelValue(*data, GetName(), key); };
    // Set before the service exists, since OnShieldChange divides by it.
    max_hp_ = value("MaxHP");
    zun::Object* self = object;
    // The service gets its clock as a function: it passes an interval and a tick and receives a
    // function that stops the ticking. The update lives on the module's object, and the stopper
    // holds it weakly, so stopping after the update is gone does nothing.
    AddService(std::make_shared<Service_PowerShield>(
        value("HP"), max_hp_, value("RegenerationSpeed"),
        [self](double interval, std::function<void()> tick) -> std::function<void()> {
            auto update = self->AddComponent<zun::CustomUpdate>(kRegenerationUpdate, [tick](double) { tick(); });
            update->SetUpdatePeriod(interval);
            std::weak_ptr<zun::CustomUpdate> weak = update;
            return [weak] {
                if (auto held = weak.lock()) held->Remove();
            };
        },
        [](double) {}, [this](double previous, double hp) { OnShieldChange(previous, hp); }));
    MakeShieldBar();
    // Enable's call arrives after a delay, and the module may have been disabled meanwhile; no
    // dome goes up then.
    if (IsEnabled()) Activate();
}

// Takes a bar from the pool, or creates one when there is no pool. If the bar has no ProgressBar
// script both members end up empty, so a set `bar_script_` means that `bar_` is set too, which
// OnShieldChange relies on.
void Component_PowerShield::MakeShieldBar() {
    zun::Object* object = GetObject();
    if (!object) return;
    // A new enabling brings a new bar: the old one would show the old shield's last value.
    if (bar_) bar_->Detach();
    ReusablesPool* pool = FindReusablesPool(pools::kProgressBar);
    bar_ = pool ? pool->Get() : zun::CreateObject(kProgressBarModel);
    bar_script_ = bar_ ? bar_->GetScript<ProgressBar>() : nullptr;
    if (!bar_script_) {
        bar_.reset();
        return;
    }
    bar_script_->Setup({.size = kBarSize, .color = kBarColor});
    zun::ObjectPtr first_state = object->GetChild("States->0");
    const double h = first_state ? first_state->GetSize().y : 0;
    // Half the bar's width to the left centres it. A state picture 150 high puts it at -150 / 1.5
    // = -100, above the origin; without a state it sits at 0.
    bar_->SetPosition({-kBarSize.x / 2, -h / kBarHeightDivisor});
    bar_->AttachTo(*object);
}

void Component_PowerShield::Activate() {
    zun::Object* object = GetObject();
    UnitObject unit = GetUnit();
    Unit* script = unit ? game::GetUnit(unit) : nullptr;
    if (!object || !script) return;
    if (zun::ObjectPtr look = zun::CreateObject(ResourcePath("ActivationAnimation"))) {
        look->AttachTo(*object);
        zun::WeakObject weak_look = look;
        // The switch to the active picture is part of this action, so it happens only when the
        // activation look could be created. The look is held weakly, as it may be gone by then.
        object->AddAction(kActivationLookDuration, [this, weak_look] {
            if (zun::ObjectPtr held = weak_look.lock()) held->Detach();
            SetStateSprites(ResourcePath("States/Active"));
        });
    }
    dome_ = zun::CreateObject(ResourcePath("PowerShield"));
    zun::ObjectPtr top = script->GetTopLayer();
    if (!dome_ || !top) {
        // A dome that cannot be attached is dropped, so that `dome_` never points to one that is
        // not shown.
        dome_.reset();
        return;
    }
    // The dome covers the unit, so its input is off to leave presses to what lies beneath.
    dome_->InputSwitch().Set(false);
    dome_->SetPosition({0, 0});
    dome_->AttachTo(*top);
    StartShieldBlinking(*dome_);
}

void Component_PowerShield::FitDome() {
    if (dome_) FitToPlatform(*dome_);
}

// Scales and places a picture over the platform's current rotation state, working each state out
// once and keeping it under the state's name. The dome and the break-down effect share this cache,
// so a picture of another size would get the wrong fit. Without a state the picture is left as it
// is.
void Component_PowerShield::FitToPlatform(zun::Object& picture) {
    UnitObject unit = GetUnit();
    Unit* script = unit ? game::GetUnit(unit) : nullptr;
    auto platform = script ? script->GetPlatform() : nullptr;
    // The platform's own rotation: the unit's lookup could answer a module's.
    auto* rotation = platform ? platform->GetService<Service_Rotation>() : nullptr;
    zun::ObjectPtr state = rotation ? rotation->GetState() : nullptr;
    if (!state) return;
    auto cached = fits_.find(state->GetName());
    if (cached == fits_.end()) {
        const zun::Vector size = state->GetSize();
        const zun::Vector anchor = state->GetAnchor();
        const zun::Vector dome = picture.GetSize();
        // The margins around the dome do not count as cover; the floor of 1 keeps the divisor
        // positive when a picture is smaller than its margins.
        const double width = std::max(1.0, dome.x - kDomeMarginWidth);
        const double height = std::max(1.0, dome.y - kDomeMarginHeight);
        // The larger ratio wins so that both sides are covered: a state of 300 x 200 over a usable
        // 200 x 200 gives max(1.5, 1) = 1.5. The offset is the state's centre seen from its
        // anchor; an anchor at (100, 100) gives (50, 0).
        Fit fit{.scale = std::max(size.x / width, size.y / height),
                .offset = {size.x / 2 - anchor.x, size.y / 2 - anchor.y}};
        ++fit_computations_;
        cached = fits_.emplace(state->GetName(), fit).first;
    }
    picture.SetScale(cached->second.scale);
    picture.SetPosition(cached->second.offset);
}

void Component_PowerShield::OnShieldChange(double previous, double hp) {
    // Zero is handled before anything else, so the last hit goes straight to the break-down
    // without a flash.
    if (hp <= 0) {
        if (bar_) bar_->Detach();
        bar_.reset();
        bar_script_ = nullptr;
        BreakDown();
        return;
    }
    zun::Assert(max_hp_ > 0, "a shield needs a MaxHP above 0");
    // 30 points of 120 give 0.25. The clamp keeps the bar in range if the points ever exceed the
    // maximum.
    const double progress = max_hp_ > 0 ? std::clamp(hp / max_hp_, 0.0, 1.0) : 0.0;
    if (hp > previous) {
        // A rise (regeneration) does not flash; a bar already shown follows it, one still hidden stays so.
        if (bar_script_ && bar_->IsRendered()) bar_script_->SetProgress(progress);
        return;
    }
    // Reached by a fall and also by an unchanged value, so a report of equal points flashes the
    // dome too.
    if (dome_) StartShieldDamageBlinking(*dome_);
    if (bar_script_) bar_script_->SetProgress(progress);
}

void Component_PowerShield::BreakDown() {
    zun::Object* object = GetObject();
    if (dome_) {
        StopBlinking(*dome_);
        dome_->Detach();
        dome_.reset();
    }
    UnitObject unit = GetUnit();
    Unit* script = unit ? game::GetUnit(unit) : nullptr;
    zun::ObjectPtr top = script ? script->GetTopLayer() : nullptr;
    zun::ObjectPtr effect = top ? zun::CreateObject(ResourcePath("EffectDisable")) : nullptr;
    if (effect) {
        // The effect replaces the dome on the same layer, and its alpha is driven by the same
        // helper.
        effect->AttachTo(*top);
        // Where the dome stood: the break-down picture has the dome's size and margins.
        FitToPlatform(*effect);
        zun::Timeline& flicker = DomeAlphaTimeline(*effect, kBreakDownAnimation);
        flicker.Tween(0, {1});
        // (seconds from the previous key, alpha): 3.41 s, of which the first 2 s are seen.
        constexpr std::pair<double, double> kKeys[] = {{0.3, 1}, {0.7, 1}, {0.15, 0}, {0.06, 1}, {0.15, 0}, {0.25, 1},
                                                       {0.5, 0}, {0.5, 1}, {0.5, 0},  {0.15, 1}, {0.15, 0}};
        for (const auto& [length, alpha] : kKeys) flicker.Tween(length, {alpha});
        flicker.SetRemoveOnFinish(true);
    }
    if (!object) return;
    zun::WeakObject weak_effect = effect;
    // Runs even when no effect could be created, so the module always changes to its inactive
    // picture; the empty weak pointer then simply yields nothing.
    object->AddAction(kBreakDownShown, [this, weak_effect] {
        if (zun::ObjectPtr held = weak_effect.lock()) held->Detach();
        SetStateSprites(ResourcePath("States/Inactive"));
    });
}

void Component_PowerShield::SetStateSprites(const std::string& picture) {
    zun::Object* object = GetObject();
    zun::ObjectPtr states = object ? object->GetChild("States") : nullptr;
    if (!states) return;
    // Every rotation state gets the same picture, so turning the module does not bring back the
    // former look.
    for (const zun::ObjectPtr& state : states->GetChildren()) {
        if (auto* sprite = state->GetComponent<zun::Sprite>()) {
            sprite->SetPath(picture);
            sprite->SetHotSpot(zun::Vector{0, 0});
        }
    }
}

}  // namespace game
