// Bars that show a fraction from 0 to 1 as the filled length of a line sprite. `ProgressBar` is the segmented bar of
// unit health, capacities and the workshop: a pooled object ("Common/ProgressBar") that any owner dresses with
// `Setup` (size, colour or colour function, the maximum that sets its divider marks, the axis) and fills with
// `SetProgress`; it is hidden until its first fill. The functions below dress one as a unit's health bar (green, yellow
// and red at 70 and 30 hit points), a power-shield bar or a construction bar.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

inline constexpr const char* kProgressBarModel = "Common/ProgressBar";
inline constexpr const char* kProgressBarLineModel = "Common/ProgressBar/LineContainer/Line";
inline constexpr const char* kProgressBarDividerModel = "Common/ProgressBar/Divider";

class ProgressBar : public zun::Script {
public:
    enum class Axis { X, Y };
    using ColorFunction = std::function<zun::Color(double progress)>;

    struct Options {
        zun::Vector size;                 // width and height in scene units
        std::optional<zun::Color> color;  // absent: the colour of the bar's last use stays
        ColorFunction get_custom_color;   // absent: clears an earlier one
        std::optional<double> max_value;  // the quantity of the full bar; lays the divider marks
        Axis axis = Axis::X;
        // A dark rim this far round the trough on every side, so that a bar over the world reads on any ground at
        // the camera's farthest zoom; absent: none.
        std::optional<double> outline;
    };

    void Init(zun::Object& object) override;
    // Starts the bar afresh from the model's line, without dividers, hidden.
    void Setup(Options options);
    // In 0..1 (asserted). Shows the bar.
    void SetProgress(double progress);
    // Colours the line now and returns the bar's stored colour, which it leaves as it is.
    zun::Color SetColor(zun::Color color);

    zun::Vector GetSize() const { return size_; }
    zun::Color GetColor() const { return color_; }
    zun::Object* GetLine() const { return line_.get(); }

private:
    void CreateDividers(double max_value);

    zun::ObjectPtr line_;
    zun::Vector size_;
    zun::Color color_{1, 1, 0, 0};
    ColorFunction get_custom_color_;
    Axis axis_ = Axis::X;
};

// The colour of a health bar for a progress of hit points / `max_hp`: green from 70 hit points, yellow from 30, red
// below.
zun::Color GetHealthColor(double progress, double max_hp);

// A unit component's health bar, from the pool, named "ProgressBar" and attached to `component`: (100, 8) at (0, -80)
// for a machine, else (200, 10) above "Visual->States->0" with all its children. One divider per "Threshold" hit
// points, and a dark outline round its trough.
zun::ObjectPtr AddHealthBar(zun::Object& component, bool machine, double max_hp);
// A (200, 10) blue bar "PowerShieldHealthBar" above the platform's first state.
zun::ObjectPtr AddPowerShieldHealthBar(zun::Object& platform);
// A bar of that size in the construction blue.
std::pair<zun::ObjectPtr, ProgressBar*> CreateConstructionTimeProgressBar(zun::Vector size);

// Takes an object from the pool of that name, or makes one from the path of the same name when no pool is registered
// (tools, tests); gives one back likewise.
zun::ObjectPtr TakeFromPool(const char* name);
void GiveBackToPool(const char* name, zun::ObjectPtr object);

}  // namespace game
