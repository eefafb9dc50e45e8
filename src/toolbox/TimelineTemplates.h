// Ready-made one-step tweens: each adds to an object a timeline of its own name ("TimelineTemplate" and a number that
// only grows), so that any number run on one object at once, moves one property from one value to another, and
// returns the timeline for the caller to add to (a call, a detach at the end). A missing start or end is the value
// that the object has at the call. A non-cyclic one removes itself when it ends; a cyclic one repeats until removed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "zun/animation/Easing.h"
#include "zun/animation/Timeline.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace toolbox::timeline_templates {

struct Tween {
    double duration = 0;  // above 0 (asserted)
    zun::Easing easing = zun::Easing::None;
    bool cyclic = false;
};

// An empty timeline under a new template name, for the caller to fill.
std::shared_ptr<zun::Timeline> Empty(zun::Object& object);
// The local scale.
std::shared_ptr<zun::Timeline> ChangeScale(zun::Object& object, std::optional<zun::Scale> from,
                                           std::optional<zun::Scale> to, Tween tween);
std::shared_ptr<zun::Timeline> ChangeGlobalScale(zun::Object& object, std::optional<zun::Scale> from,
                                                 std::optional<zun::Scale> to, Tween tween);
// The local position.
std::shared_ptr<zun::Timeline> ChangePosition(zun::Object& object, std::optional<zun::Vector> from,
                                              std::optional<zun::Vector> to, Tween tween);
// The object's alpha, 0 (invisible) to 1.
std::shared_ptr<zun::Timeline> ChangeAlpha(zun::Object& object, std::optional<double> from, std::optional<double> to,
                                           Tween tween);

// Timelines made since start.
std::uint64_t GetCount();

}  // namespace toolbox::timeline_templates
