// Two lighter bars. `ProgressBarWithText` ("Common/ProgressBarWithText") shows a construction or upgrade above its
// unit: the filled line, the time left as text, and room for an icon to its left. Its owner fills it once a second
// from a real-time timer. `SimpleProgressBar` is a bar of two sprites, "Back" and "Front", whose front is cut to the
// progress.
#pragma once

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

inline constexpr const char* kProgressBarWithTextModel = "Common/ProgressBarWithText";
inline constexpr const char* kProgressBarGlowName = "ProgressBarGlowTimeline";

class ProgressBarWithText : public zun::Script {
public:
    // The line is authored at its full width; the bar starts empty.
    void Init(zun::Object& object) override;
    // Moves the bar 48 units right, each call, shows the icon's background and puts the icon on it.
    void SetIcon(zun::Object& icon);
    // The fill, and the seconds left of `full_progress_time` as text ("30m ", "0 s"). A progress outside 0..1 (a clock
    // set back) is brought into it.
    void SetProgress(double progress, double full_progress_time);
    // A one-shot glow sweeping to `glow_progress` over three seconds.
    void SetProgressBarGlowing(double glow_progress);

    double GetFullWidth() const { return full_width_; }

private:
    zun::ObjectPtr line_;
    double full_width_ = 0;
    double line_height_ = 0;
};

class SimpleProgressBar : public zun::Script {
public:
    // Asserts that "Back" and "Front" are there and keeps the front's width.
    void Init(zun::Object& object) override;
    void Setup() {}
    // In 0..1 (asserted).
    void SetProgress(double progress);

private:
    zun::ObjectPtr front_;
    double full_width_ = 0;
    double height_ = 0;
};

}  // namespace game
