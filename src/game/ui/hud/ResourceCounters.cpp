/*
 * Turns pointer releases into hint bubbles, and amounts into captions and bar fills. A release
 * goes from OnInputEvent to ProcessResourceClick, which looks up the object under the pointer and
 * then shows or hides this counter's bubble. The bubble belongs to the hint container, and the
 * counter holds just a weak reference to it. LiquidCounter needs Setup before its hint can appear,
 * since the container and the capacity both come from the functions given there. The counters
 * register themselves as scripts during static initialisation.
 */
#include "game/ui/hud/ResourceCounters.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/common/ProgressBar.h"
#include "game/ui/kit/UIRecord.h"
#include "toolbox/Helpers.h"
#include "zun/animation/ModelValues.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Text.h"

namespace game::ui::hud {

namespace {

// Registered under "HUD::<name>", so that the counters' short names cannot clash with other scripts.
template <class Counter>
bool RegisterCounter(const char* name) {
    zun::RegisterScript(fmt::format("HUD::{}", name), [] { return std::make_shared<Counter>(); });
    return true;
}
// Each registration returns true, so the && chain never stops early and all seven run. The
// constant exists to trigger them; its value is not read.
[[maybe_unused]] const bool kCountersRegistered =
    RegisterCounter<Gem>("Gem") && RegisterCounter<RedLiquid>("RedLiquid") &&
    RegisterCounter<GreenLiquid>("GreenLiquid") && RegisterCounter<BlueLiquid>("BlueLiquid") &&
    RegisterCounter<Power>("Power") && RegisterCounter<BattleScore>("BattleScore") && RegisterCounter<Level>("Level");

constexpr const char* kBarChild = "ResourceProgressBar";
constexpr zun::Vector kHintShift{-10, 0};
constexpr double kHintStartScale = 0.3;
constexpr double kHintOvershootScale = 1.2;
constexpr double kHintPopTime = 0.2;
constexpr zun::Vector kCapacityBarPosition{-98, 6};
constexpr zun::Vector kCapacityBarSize{160, 15};
constexpr zun::Color kCapacityBarColor = zun::Color::FromArgb(0xFFE6BB49);
constexpr zun::Vector kDefaultBarSize{150, 14};

// The object or one of its ancestors is named `name`.
bool IsWithinNamed(const zun::Object* object, std::string_view name) {
    // The walk starts at the object itself, so a release right on a bubble counts as well as one
    // on its text.
    for (; object; object = object->GetParent())
        if (object->GetName() == name) return true;
    return false;
}

// Looks the bar up afresh on each call; null when the child or its ProgressBar script is absent,
// which callers must check.
ProgressBar* FindBar(const zun::Object& counter) {
    zun::ObjectPtr bar = counter.GetChild(kBarChild);
    return bar ? bar->GetScript<ProgressBar>() : nullptr;
}

}  // namespace

bool ObjectResource::OnInputEvent(const zun::InputEvent& event) {
    Script::OnInputEvent(event);
    ProcessResourceClick(event);
    // Leaving the event unused lets the other counters see the same release and close their own
    // bubbles.
    return false;
}

// With the red bubble open, a release on the green counter reaches both: the red one finds the
// target outside itself and hides its bubble, the green one finds the target within and shows its
// own.
void ObjectResource::ProcessResourceClick(const zun::InputEvent& event) {
    if (event.kind != zun::InputEvent::Kind::MouseUp) return;
    zun::ObjectPtr target = zun::GetApplication().GetInputSystem().GetObjectAt(event.position);
    // With nothing under the pointer an open bubble stays as it is.
    if (!target) return;
    // The hit object is often a child such as "Icon" or "Text", hence the ancestor test.
    if (target.get() == object_ || object_->IsAncestorOf(*target)) {
        if (GetHintWindow())
            HideHint();
        else
            ShowHint();
        return;
    }
    // The name matches another counter's bubble too, so tapping any bubble closes none.
    if (!IsWithinNamed(target.get(), "Hint")) HideHint();
}

// Does nothing when no bubble is open or when it has already gone, as the weak reference then
// locks to null.
void ObjectResource::HideHint() {
    if (zun::ObjectPtr hint = hint_window_.lock()) hint->Detach();
    hint_window_.reset();
}

// Without a colour the text keeps the one it has. A counter lacking its "Text" child logs an error
// and changes nothing.
void ObjectResource::SetCaption(const std::string& text, std::optional<zun::Color> color) {
    zun::ObjectPtr caption = object_->GetChild("Text");
    zun::Text* component = caption ? caption->GetComponent<zun::Text>() : nullptr;
    if (!component) {
        zun::LogError(fmt::format("HUD counter {} has no text", name_));
        return;
    }
    component->SetText(text);
    if (color) component->SetColor(*color);
}

void LiquidCounter::Init(zun::Object& object) {
    ObjectResource::Init(object);
    ProgressBar* bar = FindBar(object);
    if (!bar) {
        zun::LogError(fmt::format("HUD counter {} has no {}", name_, kBarChild));
        return;
    }
    zun::ModelPtr model = object.GetModel();
    // A counter without a model reads from an empty storage, so the default size and white apply.
    const zun::DataPtr data = model ? model->GetData() : zun::DataStorage::Create();
    const zun::Vector size = zun::ParseVectorText(data->Get("BarSize")).value_or(kDefaultBarSize);
    bar->Setup({.size = size, .color = zun::ParseColor(data->Get("BarColor")).value_or(zun::Color::White())});
}

void LiquidCounter::Setup(GetHintContainer get_hint_container, GetCapacity get_capacity) {
    get_hint_container_ = std::move(get_hint_container);
    get_capacity_ = std::move(get_capacity);
}

void LiquidCounter::ShowHint() {
    zun::Object* container = get_hint_container_ ? get_hint_container_() : nullptr;
    if (!container) return;
    zun::ObjectPtr hint = CreateHintBlock(*container);
    if (!hint) return;
    // Remembered before the text is filled in, so that HideHint can close even a bubble that has
    // no "Text".
    hint_window_ = hint;
    // Set after CreateHintBlock has attached the bubble, because a global position depends on the
    // parent. A counter at (200, 50) puts it at (190, 50).
    hint->SetGlobalPosition(object_->GetGlobalPosition() + kHintShift);
    // Without a storage, or with none finished, the capacity is 0.
    const double capacity = get_capacity_ ? get_capacity_(name_).value_or(0) : 0;
    zun::ObjectPtr text = hint->GetChild("Text");
    if (auto* component = text ? text->GetComponent<zun::Text>() : nullptr)
        component->SetText(toolbox::L(hint_key_) + "\n\nTotal Capacity: " + FormatShownNumber(capacity));
}

// An amount of 1200 over a capacity of 1000 arrives as 1.2 and fills the bar to 1. A counter
// without a bar ignores the call.
void LiquidCounter::UpdateProgressBar(double progress) {
    if (ProgressBar* bar = FindBar(*object_)) bar->SetProgress(std::clamp(progress, 0.0, 1.0));
}

void Power::UpdatePowerIndication(double produced_power, double consumed_power, double /*required_power*/) {
    SetCaption(FormatShownNumber(consumed_power) + " / " + FormatShownNumber(produced_power), zun::Color::White());
}

zun::ObjectPtr CreateHintBlock(zun::Object& parent) {
    zun::ObjectPtr hint = zun::CreateObject(kHintModel);
    if (!hint) return nullptr;
    hint->AttachTo(parent);
    auto pop = hint->AddComponent<zun::Timeline>(kShowHintAnimationName);
    zun::Object* target = hint.get();  // the timeline lives on the bubble
    // The tween of zero length puts the bubble at its start scale at once; the timeline then
    // removes itself and leaves the scale at 1.
    pop->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); })
        .Tween(0, {kHintStartScale})
        .Tween(kHintPopTime, {kHintOvershootScale})
        .Tween(kHintPopTime, {1})
        .SetRemoveOnFinish(true);
    return hint;
}

// Returns null if the model cannot be created. A bar without the ProgressBar script is still
// attached and returned, only without its size and colour.
zun::ObjectPtr AddCapacityProgressBar(zun::Object& parent) {
    zun::ObjectPtr bar = zun::CreateObject(kProgressBarModel);
    if (!bar) return nullptr;
    bar->InputSwitch().Set(false);
    bar->AttachTo(parent);
    bar->SetPosition(kCapacityBarPosition);
    if (auto* script = bar->GetScript<ProgressBar>())
        script->Setup({.size = kCapacityBarSize, .color = kCapacityBarColor});
    return bar;
}

}  // namespace game::ui::hud
