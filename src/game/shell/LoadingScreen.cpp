/*
 * Runs a queue of callables across frames and shows the share done as a cropped bar. Init measures
 * the bar and registers a per-frame update that calls Step; Step runs the operation at the current
 * index, moves the index on and redraws the bar. A step that finds the index at the end of the
 * queue clears it, which marks the queue as exhausted, and then calls the finish handler.
 */
#include "game/shell/LoadingScreen.h"

#include <cmath>

#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"

namespace game {

namespace {
// The background fades in from half its alpha.
constexpr double kBackgroundStartAlpha = 0.5;
constexpr double kBackgroundShowSeconds = 0.5;
}  // namespace

ZUN_SCRIPT(LoadingScreen)

void LoadingScreen::Init(zun::Object& object) {
    Script::Init(object);
    if (zun::Sprite* bar = Bar()) {
        // The full size is taken before the first crop, because UpdateProgress(0) then narrows the
        // texture rectangle to no width.
        zun::Vector size = bar->GetFrame() ? bar->GetFrame()->Size() : bar->GetDrawSize();
        full_width_ = size.x;
        bar_height_ = size.y;
        UpdateProgress(0);
    }
    if (zun::ObjectPtr background = object.GetChild("Background")) {
        zun::Object* target = background.get();
        auto show = background->AddComponent<zun::Timeline>("Show");
        show->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); })
            .Tween(0, {kBackgroundStartAlpha})
            .Tween(kBackgroundShowSeconds, {1.0})
            .SetRemoveOnFinish(true);
    }
    // Stored on its own object, so it may hold this script plainly.
    object.AddComponent<zun::CustomUpdate>("LoadingScreenStep", [this](double) { Step(); });
}

zun::Sprite* LoadingScreen::Bar() const {
    zun::ObjectPtr bar = object_ ? object_->GetChild("ProgressBar") : nullptr;
    return bar ? bar->GetComponent<zun::Sprite>() : nullptr;
}

void LoadingScreen::AddOperation(Operation operation) {
    // Once the index is cleared Step returns at once, so an operation added later would never run.
    zun::Assert(current_.has_value(), "the loading queue is exhausted");
    operations_.push_back(std::move(operation));
}

void LoadingScreen::SetOperationsPercentToProcessPerStep(double share) {
    zun::Assert(share > 0 && share <= 1, "the share of operations per frame lies in (0, 1]");
    share_per_step_ = share;
}

void LoadingScreen::UpdateProgress(double progress) {
    progress_ = progress;
    if (zun::Sprite* bar = Bar()) bar->SetTextureRect(zun::Rect{0, 0, full_width_ * progress, bar_height_});
}

void LoadingScreen::Step() {
    if (!current_) return;
    std::size_t count = 1;
    // The share is taken of the whole queue, finished operations included: 0.25 of 10 gives
    // ceil(2.5) = 3, so the frames run 3, 3, 3 and 1.
    if (share_per_step_)
        count = static_cast<std::size_t>(std::ceil(*share_per_step_ * static_cast<double>(operations_.size())));
    for (std::size_t i = 0; i < count; ++i) {
        // The end is noticed only on the attempt to go past it, so the last operation can still
        // queue more. At one operation a frame, the finish handler runs in the frame after the
        // last one.
        if (*current_ >= operations_.size()) {
            current_.reset();
            if (on_finish_) on_finish_(*this);
            return;
        }
        // A copy: the operation may queue others, which moves the queue.
        Operation operation = operations_[*current_];
        // A failing operation is logged and passed over, never run again.
        zun::Guarded("a loading operation", operation);
        ++*current_;
        // The size is read after the operation has run: 4 of 5 done shows 0.8, and if the fifth
        // queues 5 more, the bar goes to 5 / 10 = 0.5.
        UpdateProgress(static_cast<double>(*current_) / static_cast<double>(operations_.size()));
    }
}

}  // namespace game
