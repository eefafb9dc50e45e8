// Which draw call a quad joins: an earlier run of its texture when nothing drawn since overlaps it, else a new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zun/render/QuadRuns.h"

namespace zun {
namespace {

QuadRuns::Box At(float x, float y, float size = 10) {
    return {x, y, x + size, y + size};
}

// The textures of the runs, in draw order.
std::vector<unsigned> Textures(const QuadRuns& runs) {
    std::vector<unsigned> textures;
    for (std::size_t run = 0; run < runs.GetRunCount(); ++run) textures.push_back(runs.GetTexture(run));
    return textures;
}

// Units apart from each other, each a platform on sheet 1, a turret on sheet 2 and a shadow on sheet 3 over the same
// spot: three runs however many units there are, each unit's parts still in their order.
TEST(QuadRunsTest, SeparateUnitsShareOneRunPerSheet) {
    QuadRuns runs;
    for (int unit = 0; unit < 20; ++unit) {
        QuadRuns::Box spot = At(static_cast<float>(unit) * 50, 0);
        EXPECT_EQ(runs.Place(1, spot, true), 0u);
        EXPECT_EQ(runs.Place(2, spot, true), 1u);
        EXPECT_EQ(runs.Place(3, spot, true), 2u);
    }
    EXPECT_EQ(Textures(runs), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(runs.GetQuadCount(0), 20u);
    EXPECT_TRUE(runs.Uses(2));
    EXPECT_FALSE(runs.Uses(4));
}

// A quad never passes one that it overlaps, touching edges included; untextured quads go with the last run, and
// count as overlapping what comes after them.
TEST(QuadRunsTest, OverlapKeepsTheOrder) {
    struct Case {
        std::string name;
        QuadRuns::Box second;  // on texture 2, after a quad at (0, 0) on texture 1
        QuadRuns::Box third;   // on texture 1
        std::size_t third_run;
    };
    const Case cases[] = {
        {"apart: back to the first run", At(100, 0), At(0, 50), 0},
        {"overlapping: a new run", At(100, 0), At(105, 5), 2},
        {"touching: a new run", At(100, 0), At(90, 0), 2},
    };
    for (const Case& c : cases) {
        QuadRuns runs;
        runs.Place(1, At(0, 0), true);
        runs.Place(2, c.second, true);
        EXPECT_EQ(runs.Place(1, c.third, true), c.third_run) << c.name;
    }
    QuadRuns runs;
    runs.Place(1, At(0, 0), true);
    runs.Place(2, At(100, 0), true);
    EXPECT_EQ(runs.Place(7, At(0, 100), false), 1u);  // untextured: the last run
    EXPECT_EQ(runs.Place(1, At(2, 102), true), 2u);   // it overlaps the untextured quad
    EXPECT_EQ(Textures(runs), (std::vector<unsigned>{1, 2, 1}));

    QuadRuns empty;
    EXPECT_EQ(empty.Place(7, At(0, 0), false), 0u);
    EXPECT_EQ(Textures(empty), (std::vector<unsigned>{7}));
    empty.Clear();
    EXPECT_EQ(empty.GetRunCount(), 0u);
}

// The search is bounded: no further back than kLookBack runs, and a crowded run that the quad's box meets counts as
// overlapping without its boxes being compared one by one.
TEST(QuadRunsTest, TheSearchIsBounded) {
    QuadRuns far;
    far.Place(1, At(0, 0), true);
    for (unsigned texture = 2; texture < 2 + QuadRuns::kLookBack; ++texture)
        far.Place(texture, At(static_cast<float>(texture) * 100, 0), true);
    EXPECT_EQ(far.Place(1, At(0, 50), true), QuadRuns::kLookBack + 1);

    QuadRuns crowded;
    crowded.Place(1, At(0, 0), true);
    for (std::size_t i = 0; i <= QuadRuns::kBoxesCompared; ++i)
        crowded.Place(2, At(100 + static_cast<float>(i) * 20, 0), true);
    // Between two of the crowded run's boxes, within its bounds.
    EXPECT_EQ(crowded.Place(1, {112, 0, 118, 5}, true), 2u);
}

}  // namespace
}  // namespace zun
