/*
 * Groups a frame's quads into runs by texture. Place searches back from the newest run, Join adds
 * the box and widens the bounds, and Clear starts the next frame.
 */
#include "zun/render/QuadRuns.h"

#include <algorithm>

namespace zun {

std::size_t QuadRuns::Place(unsigned texture, const Box& box, bool textured) {
    if (count_ > 0 && !textured) return Join(count_ - 1, box);
    std::size_t oldest = count_ > kLookBack ? count_ - kLookBack : 0;
    for (std::size_t run = count_; run-- > oldest;) {
        // Tested before overlap: within its own run the quad still comes last, so overlapping it
        // is harmless.
        if (runs_[run].texture == texture) return Join(run, box);
        if (Overlaps(runs_[run], box)) break;
    }
    if (count_ == runs_.size()) runs_.emplace_back();
    Run& added = runs_[count_];
    added.texture = texture;
    // A reused slot still holds an old frame's bounds, which Join would not reset.
    added.bounds = box;
    return Join(count_++, box);
}

std::size_t QuadRuns::Join(std::size_t run, const Box& box) {
    Run& joined = runs_[run];
    if (!joined.boxes.empty()) {
        joined.bounds = {std::min(joined.bounds.left, box.left), std::min(joined.bounds.top, box.top),
                         std::max(joined.bounds.right, box.right), std::max(joined.bounds.bottom, box.bottom)};
    }
    joined.boxes.push_back(box);
    return run;
}

bool QuadRuns::Overlaps(const Run& run, const Box& box) const {
    if (!run.bounds.Overlaps(box)) return false;
    // Erring towards overlap can cost an extra run but never changes the picture.
    if (run.boxes.size() > kBoxesCompared) return true;
    return std::any_of(run.boxes.begin(), run.boxes.end(), [&](const Box& other) { return other.Overlaps(box); });
}

bool QuadRuns::Uses(unsigned texture) const {
    for (std::size_t run = 0; run < count_; ++run)
        if (runs_[run].texture == texture) return true;
    return false;
}

void QuadRuns::Clear() {
    for (std::size_t run = 0; run < count_; ++run) runs_[run].boxes.clear();
    count_ = 0;
}

}  // namespace zun
