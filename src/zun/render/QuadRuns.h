// Which draw call a quad goes into. A frame's quads come in draw order, and each change of texture would start a new
// call; but a quad may join an earlier run of its texture when nothing drawn since then overlaps it, since the order
// of quads that share no pixel does not show. So units whose platform, turret and shadow sit on three sheets take
// three calls, not three per unit. A quad never passes one that it overlaps: where they overlap, the picture is the
// same as in submission order.
#pragma once

#include <cstddef>
#include <vector>

namespace zun {

class QuadRuns {
public:
    // A quad's bounding box on the screen; boxes that touch count as overlapping.
    struct Box {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Overlaps(const Box& other) const {
            return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
        }
    };
    // How many runs back a quad may go, and how many of a run's boxes it compares before it takes the run's whole
    // bounds as overlapping: both bound the cost of a quad.
    static constexpr std::size_t kLookBack = 16;
    static constexpr std::size_t kBoxesCompared = 64;

    // The run (an index into the runs of the frame, in draw order) that a quad of `texture` joins. An untextured quad
    // ignores the texture and joins the last run (or starts one with `texture`).
    std::size_t Place(unsigned texture, const Box& box, bool textured);

    std::size_t GetRunCount() const { return count_; }
    unsigned GetTexture(std::size_t run) const { return runs_[run].texture; }
    std::size_t GetQuadCount(std::size_t run) const { return runs_[run].boxes.size(); }
    // Whether a run of the frame draws from the texture.
    bool Uses(unsigned texture) const;
    // Forgets the runs (they have been drawn), keeping their memory.
    void Clear();

private:
    struct Run {
        unsigned texture = 0;
        Box bounds;
        std::vector<Box> boxes;
    };
    std::size_t Join(std::size_t run, const Box& box);
    bool Overlaps(const Run& run, const Box& box) const;

    std::vector<Run> runs_;
    std::size_t count_ = 0;
};

}  // namespace zun
