/*
 * Moves two clouds in mirror image about the screen's centre, in from a random offset and later
 * back out to the same one. `PlayIn` and `PlayOut` both go through `DoAnimation`, whose timeline
 * hands every interpolated offset to `Place`. `is_out_` changes in the completion of a move, not
 * at its start, so during a move it still tells where the clouds came from.
 */
#include "game/shell/lobby/TransitionSequence.h"

#include <utility>

#include "zun/animation/Timeline.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(TransitionSequence)

void TransitionSequence::Init(zun::Object& object) {
    zun::Script::Init(object);
    object_ = &object;
    centre_ = zun::Application::GetScreenOriginalSize() / 2;
}

bool TransitionSequence::IsMoving() const {
    // The timeline itself is the sign of a move: it removes itself when it finishes, so no
    // separate flag has to be kept in step.
    return object_ && object_->GetComponent<zun::Timeline>(kTransition) != nullptr;
}

void TransitionSequence::PlayIn(std::function<void()> on_complete) {
    if (!object_ || IsMoving() || !is_out_) return;
    first_ = zun::CreateObject(kCloudModel);
    second_ = zun::CreateObject(kCloudModel);
    // `is_out_` is still true here, so a later `PlayIn` can try again.
    if (!first_ || !second_) return;
    first_->AttachTo(*object_);
    second_->AttachTo(*object_);
    // The second bank comes from the other side: turned round, its puffs face the first's.
    second_->SetScale({-1, -1});
    const auto k = zun::GetApplication().GetRandom().Int(-kOffsetSteps, kOffsetSteps);
    // A draw of 3 gives {4000, 1200}: the first cloud starts that far from the centre, the second
    // at the opposite point. The offset is kept because `PlayOut` ends its move there.
    offset_ = {kOffsetX, kOffsetStepY * static_cast<double>(k)};
    DoAnimation(offset_, {0, 0}, [this, on_complete = std::move(on_complete)] {
        is_out_ = false;
        if (on_complete) on_complete();
    });
}

void TransitionSequence::PlayOut(std::function<void()> on_complete) {
    if (!object_ || IsMoving() || is_out_) return;
    DoAnimation({0, 0}, offset_, [this, on_complete = std::move(on_complete)] {
        // The state is settled and the clouds are released before the completion runs, so a
        // completion that calls `PlayIn` passes its guard and creates a fresh pair.
        is_out_ = true;
        if (first_) first_->Detach();
        if (second_) second_->Detach();
        first_.reset();
        second_.reset();
        if (on_complete) on_complete();
    });
}

void TransitionSequence::Place(zun::Vector offset) {
    if (first_) first_->SetPosition(centre_ + offset);
    if (second_) second_->SetPosition(centre_ - offset);
}

void TransitionSequence::DoAnimation(zun::Vector from, zun::Vector to, std::function<void()> on_complete) {
    zun::Object* object = object_;
    // The completion runs from a delayed action of 0 s: after the timeline has gone, so that a completion may start
    // the next move at once.
    object_->AddComponent<zun::Timeline>(kTransition)
        ->BindSetter([this](std::span<const double> v) {
            Place({v[0], v[1]});
        })
        .Tween(0, {from.x, from.y})
        .Tween(kDuration, {to.x, to.y}, zun::Easing::QuadInOut)
        .Call([object, on_complete = std::move(on_complete)] { object->AddAction(0, on_complete); })
        .SetRemoveOnFinish(true);
}

}  // namespace game
