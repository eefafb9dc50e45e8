// The counters of the HUD, one per holding: the gem count, the three liquids with their capacity bars, the power
// balance, the battle score and the level. Each is the script of an object named after its resource, with the
// children "Icon" and "Text". Every counter hears the taps that reach the screen: a tap on a liquid counter toggles
// its hint bubble (the liquid's name and the total capacity of its storages), and a tap elsewhere, but on a bubble,
// closes that counter's bubble. A counter never uses a tap up.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/math/Color.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui::hud {

inline constexpr const char* kHintModel = "UI/HUD/Hint";
inline constexpr const char* kShowHintAnimationName = "ShowHintAnimation";

class ObjectResource : public zun::Script {
public:
    // The object under which hint bubbles hang, and a liquid's total storage capacity (nothing without a storage).
    using GetHintContainer = std::function<zun::Object*()>;
    using GetCapacity = std::function<std::optional<double>(const std::string& resource_name)>;

    explicit ObjectResource(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }

    bool OnInputEvent(const zun::InputEvent& event) override;
    // The toggle: a release over this counter shows or hides its hint, one over anything but a bubble hides it.
    void ProcessResourceClick(const zun::InputEvent& event);
    // Only the liquids have a hint.
    virtual void ShowHint() {}
    void HideHint();
    zun::Object* GetHintWindow() const { return hint_window_.lock().get(); }

    // Sets the caption, as the HUD does for a new amount.
    void SetCaption(const std::string& text, std::optional<zun::Color> color = std::nullopt);

protected:
    std::string name_;
    zun::WeakObject hint_window_;
};

// A liquid: its bar shows amount / capacity, its hint the total capacity.
class LiquidCounter : public ObjectResource {
public:
    LiquidCounter(std::string name, std::string hint_key)
        : ObjectResource(std::move(name)), hint_key_(std::move(hint_key)) {}
    // Dresses the bar "ResourceProgressBar" from the model's "BarSize" and "BarColor".
    void Init(zun::Object& object) override;
    void Setup(GetHintContainer get_hint_container, GetCapacity get_capacity);
    void ShowHint() override;
    // Clamped to 0..1.
    void UpdateProgressBar(double progress);

private:
    std::string hint_key_;
    GetHintContainer get_hint_container_;
    GetCapacity get_capacity_;
};

class RedLiquid : public LiquidCounter {
public:
    RedLiquid() : LiquidCounter("RedLiquid", "HintRedLiquid") {}
};
class GreenLiquid : public LiquidCounter {
public:
    GreenLiquid() : LiquidCounter("GreenLiquid", "HintGreenLiquid") {}
};
class BlueLiquid : public LiquidCounter {
public:
    BlueLiquid() : LiquidCounter("BlueLiquid", "HintBlueLiquid") {}
};

// The counters without a hint.
class Gem : public ObjectResource {
public:
    Gem() : ObjectResource("Gem") {}
};
class BattleScore : public ObjectResource {
public:
    BattleScore() : ObjectResource("BattleScore") {}
};
class Level : public ObjectResource {
public:
    Level() : ObjectResource("Level") {}
};
class Power : public ObjectResource {
public:
    Power() : ObjectResource("Power") {}
    // "consumed / produced" in white; the power that a building asks for is not shown.
    void UpdatePowerIndication(double produced_power, double consumed_power, double required_power);
};

// The bubble: made from "UI/HUD/Hint", attached under `parent`, popping in (0.3 to 1.2 to 1 of its size in 0.4 s).
zun::ObjectPtr CreateHintBlock(zun::Object& parent);
// A capacity bar of (160, 15) at (-98, 6) under the object, taking no input.
zun::ObjectPtr AddCapacityProgressBar(zun::Object& parent);

}  // namespace game::ui::hud
