// Path searches on a base-sized grid: 160 x 160 cells, land everywhere but for the obstacles, from one corner to the
// other, as a unit crossing the whole base asks for.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"

namespace zun {
namespace {

constexpr int kSide = 160;

enum class Obstacles {
    // Scattered rocks and buildings, as on a built-up base.
    Scattered,
    // Walls across the grid with one gap each, at alternate ends: the search must sweep nearly every cell.
    Serpentine,
};

struct TestGrid {
    ObjectPtr object;
    std::shared_ptr<SpatialGrid> grid;
    std::vector<ObjectPtr> buildings;
};

TestGrid MakeGrid(Obstacles obstacles) {
    TestGrid made;
    made.object = Object::Create("Grid");
    made.grid = made.object->AddComponent<SpatialGrid>("", kSide, kSide);
    std::vector<std::string> states(kSide, std::string(kSide, ' '));
    if (obstacles == Obstacles::Serpentine) {
        for (int i = 16; i < kSide; i += 16) {
            const bool gap_high = (i / 16) % 2 == 1;
            for (int j = 0; j < kSide; ++j)
                if (gap_high ? j < kSide - 4 : j >= 4) states[i][j] = 'x';
        }
    } else {
        // A fixed scatter of 5 x 5 rocks, about a fifth of the grid.
        unsigned seed = 12345;
        for (int k = 0; k < 200; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int ci = static_cast<int>((seed >> 8) % (kSide - 5));
            seed = seed * 1103515245u + 12345u;
            const int cj = static_cast<int>((seed >> 8) % (kSide - 5));
            if (ci < 8 && cj < 8) continue;
            if (ci > kSide - 14 && cj > kSide - 14) continue;
            for (int i = ci; i < ci + 5; ++i)
                for (int j = cj; j < cj + 5; ++j) states[i][j] = 'x';
        }
    }
    auto mask = Object::Create("EnabledCellsMap");
    mask->SetPosition(made.grid->GetPositionByIndex(1, {kSide / 2 - 1, kSide / 2 - 1}));
    mask->AddComponent<SpatialGridElement>("", kSide, kSide, states);
    mask->AttachTo(*made.object);

    // Buildings on a layer, which paths may cross at a cost.
    auto layer = Object::Create("Layer");
    layer->AttachTo(*made.object);
    for (int i = 10; i < kSide - 10; i += 23) {
        for (int j = 12; j < kSide - 10; j += 29) {
            auto building = Object::Create("Building");
            building->SetPosition(made.grid->GetPositionByIndex(1, {i, j}));
            building->AddComponent<SpatialGridElement>("", 3, 3, std::vector<std::string>{"%"})
                ->SetGrid(made.grid.get());
            building->AttachTo(*layer);
            made.buildings.push_back(building);
        }
    }
    return made;
}

const StateCosts kCosts{{'%', 8}, {'=', 2}};
constexpr CellIndex kFrom{0, 0};
constexpr CellIndex kTo{kSide - 1, kSide - 1};

void CornerToCorner(benchmark::State& state, Obstacles obstacles, bool guided) {
    TestGrid made = MakeGrid(obstacles);
    std::size_t length = 0;
    for (auto _ : state) {
        GridPath path = guided ? made.grid->GetPath(1, kFrom, 'x', kCosts, kTo)
                               : made.grid->GetPath(1, kFrom, 'x', kCosts, [](CellIndex cell) { return cell == kTo; });
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (length == 0) state.SkipWithError("no path");
    state.counters["cells_in_path"] = static_cast<double>(length);
}

void BM_GridPath_Scattered(benchmark::State& state) {
    CornerToCorner(state, Obstacles::Scattered, false);
}
void BM_GridPath_Scattered_ToKnownCell(benchmark::State& state) {
    CornerToCorner(state, Obstacles::Scattered, true);
}
void BM_GridPath_Serpentine(benchmark::State& state) {
    CornerToCorner(state, Obstacles::Serpentine, false);
}
void BM_GridPath_Serpentine_ToKnownCell(benchmark::State& state) {
    CornerToCorner(state, Obstacles::Serpentine, true);
}
BENCHMARK(BM_GridPath_Scattered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPath_Scattered_ToKnownCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPath_Serpentine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridPath_Serpentine_ToKnownCell)->Unit(benchmark::kMicrosecond);

// A coarse search, as a unit of size 2 makes.
void BM_GridPath_Scattered_Resolution2(benchmark::State& state) {
    TestGrid made = MakeGrid(Obstacles::Scattered);
    for (auto _ : state) {
        GridPath path = made.grid->GetPath(2, kFrom, 'x', kCosts, [](CellIndex cell) {
            return cell == CellIndex{79, 79};
        });
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_GridPath_Scattered_Resolution2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zun
