// The loading screen spreads the start of the game over frames: its owner queues small operations (pre-caching one
// picture each, creating the lobby, waiting for the home base) and the screen runs them, one a frame unless told
// otherwise, while its bar grows to the share of the queue done. Operations may be queued from inside a running
// one; the bar then shrinks in proportion. The owner ends the screen by detaching it, also from an operation.
//
// The script of the model "LoadingScreen", whose children are "ProgressBar" (a sprite, cropped from the left) and
// "Background".
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "zun/scene/Script.h"

namespace zun {
class Sprite;
}

namespace game {

class LoadingScreen : public zun::Script {
public:
    using Operation = std::function<void()>;

    void Init(zun::Object& object) override;

    // Allowed at any time before the queue is exhausted.
    void AddOperation(Operation operation);
    // From the next frame on, each frame runs the ceiling of this share of the queued operations; in (0, 1].
    void SetOperationsPercentToProcessPerStep(double share);
    void SetOnFinish(std::function<void(LoadingScreen&)> on_finish) { on_finish_ = std::move(on_finish); }
    // 0 to 1 of the bar's full width.
    void UpdateProgress(double progress);

    double GetProgress() const { return progress_; }
    bool IsExhausted() const { return !current_; }
    std::size_t GetOperationCount() const { return operations_.size(); }

    // One frame's work; the screen's per-frame update calls it.
    void Step();

private:
    zun::Sprite* Bar() const;

    double full_width_ = 0;
    double bar_height_ = 0;
    std::vector<Operation> operations_;
    std::optional<std::size_t> current_ = 0;  // the next operation, from 0; nothing once exhausted
    std::optional<double> share_per_step_;
    std::function<void(LoadingScreen&)> on_finish_;
    double progress_ = 0;
};

}  // namespace game
