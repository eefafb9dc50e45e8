// The cloud transition of the lobby (the script of its child "TransitionSequence"): two cloud banks that close over
// the screen while one base gives way to another, and open again on the new one. `PlayIn` closes them, `PlayOut`
// opens and removes them; each runs its completion once the move is over. A call while the clouds move, or when they
// already are where it would take them, is ignored with its completion.
#pragma once

#include <functional>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class TransitionSequence : public zun::Script {
public:
    static constexpr const char* kCloudModel = "Common/Sprites/Cloud";
    static constexpr const char* kTransition = "Transition";
    static constexpr double kDuration = 1;
    // The clouds stand this far out when open; the vertical step is drawn from -10 to 10.
    static constexpr double kOffsetX = 4000;
    static constexpr double kOffsetStepY = 400;
    static constexpr int kOffsetSteps = 10;

    void Init(zun::Object& object) override;
    void PlayIn(std::function<void()> on_complete = {});
    void PlayOut(std::function<void()> on_complete = {});
    // No clouds on screen.
    bool IsOut() const { return is_out_; }
    bool IsMoving() const;

private:
    void DoAnimation(zun::Vector from, zun::Vector to, std::function<void()> on_complete);
    void Place(zun::Vector offset);

    zun::Object* object_ = nullptr;
    zun::Vector centre_;
    bool is_out_ = true;
    zun::ObjectPtr first_;
    zun::ObjectPtr second_;
    zun::Vector offset_;
};

}  // namespace game
