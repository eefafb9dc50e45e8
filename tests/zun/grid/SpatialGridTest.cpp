#include "zun/grid/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "zun/data/DataStorage.h"
#include "zun/render/DrawContext.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Object.h"

namespace zun {
namespace {

// A grid object with its grid, and helpers that put elements on it the way the game does: the land mask directly
// under the grid object, units one level deeper under a layer and bound with SetGrid.
class SpatialGridTest : public ::testing::Test {
protected:
    void MakeGrid(int size_i, int size_j) {
        grid_object = Object::Create("Grid");
        grid = grid_object->AddComponent<SpatialGrid>("", size_i, size_j);
        layer = Object::Create("Layer");
        layer->AttachTo(*grid_object);
    }

    // Land everywhere; the cells listed in `no_land` have none ("x").
    SpatialGridElement* AddLandMask(const std::vector<CellIndex>& no_land = {}) {
        CellIndex size = grid->GetSize();
        std::vector<std::string> states(size.i, std::string(size.j, ' '));
        for (CellIndex cell : no_land) states[cell.i][cell.j] = 'x';
        auto mask = Object::Create("EnabledCellsMap");
        mask->SetPosition(grid->GetPositionByIndex(1, {size.i / 2 - 1, size.j / 2 - 1}));
        auto* element = mask->AddComponent<SpatialGridElement>("", size.i, size.j, states).get();
        mask->AttachTo(*grid_object);
        return element;
    }

    // A unit under the layer, standing at `cell` and bound to the grid.
    std::pair<ObjectPtr, SpatialGridElement*> AddUnit(CellIndex cell, CellIndex size, std::vector<std::string> states) {
        auto unit = Object::Create("Unit");
        unit->SetPosition(grid->GetPositionByIndex(1, cell));
        auto* element = unit->AddComponent<SpatialGridElement>("", size.i, size.j, std::move(states)).get();
        unit->AttachTo(*layer);
        element->SetGrid(grid.get());
        return {unit, element};
    }

    std::string States(int r, CellIndex cell) const {
        auto states = grid->GetCellStates(r, cell);
        return {states.begin(), states.end()};
    }

    ObjectPtr grid_object;
    std::shared_ptr<SpatialGrid> grid;
    ObjectPtr layer;
};

TEST_F(SpatialGridTest, PositionsAndCellsRoundTripAndBreakTiesTowardsTheLowerIndex) {
    MakeGrid(20, 20);
    EXPECT_EQ(grid->GetCellOffsetI(), Vector(-30, 18));
    EXPECT_EQ(grid->GetCellOffsetJ(), Vector(30, 18));
    for (int r : {1, 2, 3, 4}) {
        for (int i = -3; i < 8; ++i) {
            for (int j = -3; j < 8; ++j) {
                Vector position = grid->GetPositionByIndex(r, {i, j});
                ASSERT_EQ(grid->GetIndexByPosition(r, position), CellIndex(i, j)) << "r " << r << " " << position.x;
            }
        }
    }
    const Vector di{-30, 18};
    const Vector dj{30, 18};
    struct Case {
        Vector position;
        CellIndex cell;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {di * 3 + dj * 7, {3, 7}},
        {di * 0.5, {0, 0}},                 // on the border between (0, 0) and (1, 0)
        {di * 0.5001, {1, 0}},              // just past it
        {di * 0.4999 + dj * 0.5, {0, 0}},   // on a border along j
        {di * -0.5, {-1, 0}},               // the border below 0 goes to -1
        {di * -1.6 + dj * -2.2, {-2, -2}},  // off the grid
        {di * 25 + dj * 3, {25, 3}},        // past the far edge
        {di * 0.5 + dj * 0.5, {0, 0}},      // the corner of four cells
    };
    for (const Case& c : cases) EXPECT_EQ(grid->GetIndexByPosition(1, c.position), c.cell) << ToString(c.cell);

    // A coarse cell's position is the middle of its block; for an even r that is the corner of four base cells,
    // which the ties give to the block's lower middle cell.
    EXPECT_EQ(grid->GetIndexByPosition(1, grid->GetPositionByIndex(2, {1, 1})), CellIndex(2, 2));
    EXPECT_EQ(grid->GetIndexByPosition(1, grid->GetPositionByIndex(3, {1, 1})), CellIndex(4, 4));
    EXPECT_EQ(grid->GetIndexByPosition(1, grid->GetPositionByIndex(4, {1, 0})), CellIndex(5, 1));
    EXPECT_EQ(grid->GetIndexByPosition(2, di * 3 + dj * -1), CellIndex(1, -1));
}

TEST_F(SpatialGridTest, SizesAndExistenceFollowTheResolution) {
    MakeGrid(20, 10);
    EXPECT_EQ(grid->GetSize(1), CellIndex(20, 10));
    EXPECT_EQ(grid->GetSize(3), CellIndex(6, 3));
    EXPECT_TRUE(grid->IsCellExists(1, {19, 9}));
    EXPECT_FALSE(grid->IsCellExists(1, {20, 9}));
    EXPECT_FALSE(grid->IsCellExists(1, {0, -1}));
    EXPECT_TRUE(grid->IsCellExists(3, {5, 2}));
    EXPECT_FALSE(grid->IsCellExists(3, {6, 2}));
    EXPECT_TRUE(grid->AreCellsInRangeExist(1, {{0, 0}, {19, 9}}));
    EXPECT_FALSE(grid->AreCellsInRangeExist(1, {{-1, 0}, {3, 3}}));
    EXPECT_FALSE(grid->AreCellsInRangeExist(2, {{0, 0}, {3, 5}}));
    EXPECT_EQ(ToString(CellIndex(12, 0)), "[12,0]");
}

TEST_F(SpatialGridTest, ModelsMakeGridsAndElements) {
    auto object = Object::Create("Grid");
    auto data = DataStorage::Create();
    data->Set("SizeI", 4);
    data->Set("SizeJ", 6);
    data->Set("OffsetI", "10 0");
    data->Set("OffsetJ", "0 -10");
    auto made = FindComponentType("Zun::Components::SpatialGrid")(*object, *data);
    auto* model_grid = dynamic_cast<SpatialGrid*>(made.get());
    ASSERT_NE(model_grid, nullptr);
    EXPECT_EQ(model_grid->GetSize(), CellIndex(4, 6));
    EXPECT_EQ(model_grid->GetIndexByPosition(1, {20, -30}), CellIndex(2, 3));

    auto element_data = DataStorage::Create();
    element_data->Set("SizeI", 2);
    element_data->Set("SizeJ", 3);
    element_data->SetValueArray("CellsStates", {"ab ", "x_%"});
    auto element = std::dynamic_pointer_cast<SpatialGridElement>(
        FindComponentType("Zun::Components::SpatialGridElement")(*object, *element_data));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetSize(), CellIndex(2, 3));
    EXPECT_EQ(element->GetCellState({0, 1}), 'b');
    EXPECT_EQ(element->GetCellState({1, 0}), 'x');

    element_data->Remove("CellsStates");
    element_data->Set("State", "#");
    element = std::dynamic_pointer_cast<SpatialGridElement>(
        FindComponentType("Zun::Components::SpatialGridElement")(*object, *element_data));
    EXPECT_EQ(element->GetCellState({1, 2}), '#');
}

TEST_F(SpatialGridTest, FootprintsOfOddAndEvenSizes) {
    MakeGrid(20, 20);
    struct Case {
        CellIndex size;
        CellsRange range;
    };
    // centre - ceil(s/2) + 1 .. centre + floor(s/2) on each axis
    const Case cases[] = {
        {{1, 1}, {{10, 10}, {10, 10}}},
        {{3, 3}, {{9, 9}, {11, 11}}},
        {{4, 3}, {{9, 9}, {12, 11}}},
        {{2, 5}, {{10, 8}, {11, 12}}},
    };
    for (const Case& c : cases) {
        auto [unit, element] = AddUnit({10, 10}, c.size, {"%"});
        EXPECT_EQ(grid->GetElementsRange(1, *element), c.range) << c.size.i << "x" << c.size.j;
        EXPECT_EQ(element->GetCell(), CellIndex(10, 10));
        unit->Detach();
    }
    // An element of size r placed at a coarse cell's position covers exactly that cell's block.
    for (int r : {2, 3, 4}) {
        auto [unit, element] = AddUnit({0, 0}, {r, r}, {"%"});
        unit->SetPosition(grid->GetPositionByIndex(r, {2, 1}));
        EXPECT_EQ(grid->GetElementsRange(1, *element), CellsRange({2 * r, r}, {3 * r - 1, 2 * r - 1})) << r;
        EXPECT_EQ(grid->GetElementsRange(r, *element), CellsRange({2, 1}, {2, 1})) << r;
        unit->Detach();
    }
    // String i, character j; cells off the grid hold nothing.
    auto [unit, element] = AddUnit({0, 10}, {2, 3}, {"abc", "def"});
    EXPECT_EQ(States(1, {0, 9}), "a");
    EXPECT_EQ(States(1, {1, 11}), "f");
    EXPECT_EQ(grid->GetElementsRange(1, *element), CellsRange({0, 9}, {1, 11}));
    unit->SetPosition(grid->GetPositionByIndex(1, {-1, 10}));
    EXPECT_EQ(States(1, {0, 9}), "d");
    EXPECT_TRUE(States(1, {-1, 9}).empty());
    EXPECT_TRUE(grid->GetCellElements(1, {-1, 9}).empty());
    element->SetCellState({1, 0}, '=');
    EXPECT_EQ(States(1, {0, 9}), "=");
}

TEST_F(SpatialGridTest, ElementsFollowMovedParentsAtOnce) {
    MakeGrid(20, 20);
    AddLandMask();
    auto [unit, element] = AddUnit({4, 4}, {1, 1}, {"%"});
    EXPECT_EQ(States(1, {4, 4}), " %");

    // Through the layer's translation, and then its scale: no frame passes between the move and the query.
    layer->SetPosition(grid->GetPositionByIndex(1, {2, 1}));
    EXPECT_EQ(element->GetCell(), CellIndex(6, 5));
    EXPECT_EQ(States(1, {4, 4}), " ");
    EXPECT_EQ(States(1, {6, 5}), " %");
    layer->SetPosition({0, 0});
    layer->SetScale(2);
    EXPECT_EQ(grid->GetElementsRange(1, *element), CellsRange({8, 8}, {8, 8}));
    // Moving the grid object itself moves nothing within it.
    grid_object->SetPosition({500, 500});
    EXPECT_EQ(element->GetCell(), CellIndex(8, 8));
    unit->SetPosition(grid->GetPositionByIndex(1, {1, 2}));
    EXPECT_EQ(States(1, {2, 4}), " %");
}

TEST_F(SpatialGridTest, MembershipDetachingAndReattaching) {
    MakeGrid(10, 10);
    // The mask's element is made before its object is attached: it joins when it arrives under the grid object.
    SpatialGridElement* mask = AddLandMask();
    EXPECT_EQ(mask->GetGrid(), grid.get());

    // A deeper element takes no cells until it is bound.
    auto unit = Object::Create("Unit");
    unit->SetPosition(grid->GetPositionByIndex(1, {3, 3}));
    auto* element = unit->AddComponent<SpatialGridElement>("", 2, 2, std::vector<std::string>{"="}).get();
    unit->AttachTo(*layer);
    EXPECT_EQ(element->GetGrid(), nullptr);
    EXPECT_EQ(States(1, {3, 3}), " ");
    element->SetGrid(grid.get());
    EXPECT_EQ(States(1, {3, 3}), " =");
    std::vector<SpatialGridElement*> both{mask, element};
    EXPECT_EQ(grid->GetCellElements(1, {4, 4}), both);

    // Detaching frees the cells and keeps the binding; coming back takes them again, after the mask.
    unit->Detach();
    EXPECT_EQ(States(1, {3, 3}), " ");
    EXPECT_EQ(element->GetGrid(), grid.get());
    EXPECT_EQ(element->GetCell(), std::nullopt);
    EXPECT_EQ(grid->GetElementsRange(1, *element), std::nullopt);
    unit->SetPosition(grid->GetPositionByIndex(1, {6, 6}));
    unit->AttachTo(*layer);
    EXPECT_EQ(States(1, {7, 7}), " =");
    EXPECT_EQ(grid->GetCellElements(1, {7, 7}), both);

    // Order of entry: a second unit on the same cell comes last, and stays last when the first moves within it.
    auto [other, other_element] = AddUnit({7, 7}, {1, 1}, {"*"});
    EXPECT_EQ(States(1, {7, 7}), " =*");
    unit->SetPosition(grid->GetPositionByIndex(1, {7, 6}));
    EXPECT_EQ(States(1, {7, 7}), " =*");
    EXPECT_EQ(States(1, {8, 6}), " =");
    EXPECT_EQ(States(1, {6, 6}), " ");

    // Removing the component frees its cells for good.
    unit->RemoveComponents<SpatialGridElement>();
    EXPECT_EQ(States(1, {7, 7}), " *");
}

TEST_F(SpatialGridTest, CoarseCellsGiveEveryStateOfTheirBaseCells) {
    MakeGrid(8, 8);
    AddLandMask({{3, 3}});
    auto [unit, element] = AddUnit({2, 2}, {2, 2}, {"=%", "#*"});
    // Block (1, 1) holds base cells (2, 2), (2, 3), (3, 2), (3, 3), each with the mask's state and the unit's.
    EXPECT_EQ(States(2, {1, 1}), " = % #x*");
    std::vector<SpatialGridElement*> elements = grid->GetCellElements(2, {1, 1});
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1], element);
    EXPECT_EQ(States(4, {0, 0}).size(), 16u + 4u);
    EXPECT_TRUE(States(2, {4, 0}).empty());
}

// ---- Paths

const StateCosts kNoCosts;

// Every step goes to one of the eight neighbours, stays on the grid and off closed cells, and cuts no corner.
void ExpectWellFormed(const SpatialGrid& grid, int r, const GridPath& path, char closed) {
    auto is_open = [&](CellIndex cell) {
        if (!grid.IsCellExists(r, cell)) return false;
        auto states = grid.GetCellStates(r, cell);
        return std::find(states.begin(), states.end(), closed) == states.end();
    };
    for (std::size_t k = 1; k < path.size(); ++k) {
        CellIndex step = path[k] - path[k - 1];
        ASSERT_TRUE(std::abs(step.i) <= 1 && std::abs(step.j) <= 1 && step != CellIndex()) << ToString(path[k]);
        EXPECT_TRUE(is_open(path[k])) << ToString(path[k]);
        if (step.i != 0 && step.j != 0) {
            EXPECT_TRUE(is_open({path[k - 1].i + step.i, path[k - 1].j})) << "corner cut at " << ToString(path[k]);
            EXPECT_TRUE(is_open({path[k - 1].i, path[k - 1].j + step.j})) << "corner cut at " << ToString(path[k]);
        }
    }
}

double PathLength(const GridPath& path) {
    double length = 0;
    for (std::size_t k = 1; k < path.size(); ++k) {
        CellIndex step = path[k] - path[k - 1];
        length += (step.i != 0 && step.j != 0) ? std::sqrt(2.0) : 1;
    }
    return length;
}

auto Is(CellIndex target) {
    return [target](CellIndex cell) { return cell == target; };
}

TEST_F(SpatialGridTest, PathsGoStraightAndDiagonallyOnOpenLand) {
    MakeGrid(10, 10);
    AddLandMask();
    GridPath straight = grid->GetPath(1, {0, 2}, 'x', kNoCosts, Is({5, 2}));
    EXPECT_EQ(straight, GridPath({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    GridPath diagonal = grid->GetPath(1, {0, 0}, 'x', kNoCosts, Is({3, 3}));
    EXPECT_EQ(diagonal, GridPath({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(grid->GetPath(1, {4, 4}, 'x', kNoCosts, Is({4, 4})), GridPath({{4, 4}}));
    // The forms that know their target find paths just as cheap.
    const double length = PathLength(grid->GetPath(1, {0, 2}, 'x', kNoCosts, Is({9, 7})));
    for (const GridPath& guided : {grid->GetPath(1, {0, 2}, 'x', kNoCosts, CellIndex(9, 7)),
                                   grid->GetPathToNearestTargetCell(1, {0, 2}, 'x', kNoCosts, {{9, 7}})}) {
        EXPECT_DOUBLE_EQ(PathLength(guided), length);
        EXPECT_EQ(guided.back(), CellIndex(9, 7));
    }
}

TEST_F(SpatialGridTest, PathsGoAroundWallsWithoutCuttingCorners) {
    MakeGrid(10, 10);
    // A wall along i = 5 with one gap at j = 9, and a diagonal pair of closed cells beside the start.
    std::vector<CellIndex> closed;
    for (int j = 0; j < 9; ++j) closed.push_back({5, j});
    closed.push_back({1, 1});
    closed.push_back({0, 2});
    AddLandMask(closed);
    GridPath path = grid->GetPath(1, {0, 0}, 'x', kNoCosts, Is({9, 0}));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), CellIndex(0, 0));
    EXPECT_EQ(path.back(), CellIndex(9, 0));
    EXPECT_NE(std::find(path.begin(), path.end(), CellIndex(5, 9)), path.end());
    ExpectWellFormed(*grid, 1, path, 'x');

    // (0, 1) to (1, 2) would squeeze between (1, 1) and (0, 2): the path must go round.
    GridPath squeeze = grid->GetPath(1, {0, 1}, 'x', kNoCosts, Is({1, 2}));
    ExpectWellFormed(*grid, 1, squeeze, 'x');
    EXPECT_GT(squeeze.size(), 2u);
}

TEST_F(SpatialGridTest, UnreachableTargetsGiveEmptyPathsAndTheStartIsNeverClosed) {
    MakeGrid(6, 6);
    // (0, 0) is boxed in by straight walls and a diagonal it may not slip through.
    AddLandMask({{1, 0}, {0, 1}, {4, 4}});
    EXPECT_TRUE(grid->GetPath(1, {0, 0}, 'x', kNoCosts, Is({5, 5})).empty());
    EXPECT_TRUE(grid->GetPath(1, {3, 3}, 'x', kNoCosts, Is({1, 0})).empty());
    EXPECT_TRUE(grid->GetPath(1, {9, 9}, 'x', kNoCosts, Is({3, 3})).empty());
    EXPECT_TRUE(grid->GetPathToNearestTargetCell(1, {3, 3}, 'x', kNoCosts, {}).empty());
    EXPECT_TRUE(grid->GetPath(1, {3, 3}, 'x', kNoCosts, CellIndex(6, 3)).empty());
    // A target off the grid is left out, and pulls the search nowhere.
    GridPath kept = grid->GetPathToNearestTargetCell(1, {3, 3}, 'x', kNoCosts, {{-1, 3}, {3, 5}});
    EXPECT_EQ(kept, GridPath({{3, 3}, {3, 4}, {3, 5}}));
    // Without an impassable state nothing is closed.
    EXPECT_EQ(grid->GetPath(1, {0, 0}, std::nullopt, kNoCosts, Is({1, 0})).size(), 2u);

    // A unit standing on a closed cell may still leave it.
    GridPath away = grid->GetPath(1, {4, 4}, 'x', kNoCosts, Is({4, 2}));
    EXPECT_EQ(away.front(), CellIndex(4, 4));
    EXPECT_EQ(away.size(), 3u);
}

TEST_F(SpatialGridTest, CoarseCellsWithAnImpassableStateAreClosed) {
    MakeGrid(8, 8);
    // One closed base cell in each of the blocks (1, 0), (1, 1), (1, 2): a wall at r = 2 that r = 1 can pass.
    AddLandMask({{2, 0}, {3, 3}, {2, 5}});
    GridPath fine = grid->GetPath(1, {0, 0}, 'x', kNoCosts, Is({7, 0}));
    ExpectWellFormed(*grid, 1, fine, 'x');
    EXPECT_LE(fine.size(), 9u);

    GridPath coarse = grid->GetPath(2, {0, 0}, 'x', kNoCosts, Is({3, 0}));
    ASSERT_FALSE(coarse.empty());
    ExpectWellFormed(*grid, 2, coarse, 'x');
    EXPECT_NE(std::find(coarse.begin(), coarse.end(), CellIndex(1, 3)), coarse.end());
    // The start is open even when its block holds the impassable state.
    EXPECT_FALSE(grid->GetPath(2, {1, 1}, 'x', kNoCosts, Is({0, 0})).empty());
}

TEST_F(SpatialGridTest, CostsChangeTheRoute) {
    MakeGrid(10, 10);
    AddLandMask();
    // A band of troops across the straight way from (0, 5) to (9, 5), open only at j = 0.
    auto [band, element] = AddUnit({5, 5}, {1, 9}, {"========="});
    EXPECT_EQ(grid->GetElementsRange(1, *element), CellsRange({5, 1}, {5, 9}));

    GridPath free = grid->GetPath(1, {0, 5}, 'x', kNoCosts, Is({9, 5}));
    EXPECT_EQ(free.size(), 10u);  // an omitted state costs nothing
    GridPath cheap = grid->GetPath(1, {0, 5}, 'x', {{'=', 1}}, Is({9, 5}));
    EXPECT_EQ(cheap.size(), 10u);  // one extra step is dearer than crossing
    GridPath dear = grid->GetPath(1, {0, 5}, 'x', {{'=', 50}}, Is({9, 5}));
    EXPECT_NE(std::find(dear.begin(), dear.end(), CellIndex(5, 0)), dear.end());
    ExpectWellFormed(*grid, 1, dear, 'x');
    for (CellIndex cell : dear) EXPECT_EQ(States(1, cell), " ") << ToString(cell);

    // Searches reuse their buffers: a search in between leaves nothing behind.
    GridPath again = grid->GetPath(1, {0, 5}, 'x', {{'=', 50}}, Is({9, 5}));
    EXPECT_EQ(again, dear);
}

TEST_F(SpatialGridTest, MovesBetweenSearchesGiveThePathsOfAFreshGrid) {
    // Grids re-read only the elements that moved and catch their path costs up cell by cell: after each move the
    // answers must be those of a grid that saw the final places only.
    MakeGrid(12, 12);
    AddLandMask();
    auto [wall, wall_element] = AddUnit({6, 5}, {1, 9}, {"xxxxxxxxx"});
    auto [mud, mud_element] = AddUnit({3, 3}, {2, 2}, {"="});
    const StateCosts costs{{'=', 5}};
    // The same field built afresh, through the fixture's helpers on a second grid.
    auto fresh_path = [&](CellIndex from, CellIndex to) {
        const CellIndex wall_cell = *wall_element->GetCell();
        const CellIndex mud_cell = *mud_element->GetCell();
        ObjectPtr kept_object = grid_object;
        std::shared_ptr<SpatialGrid> kept_grid = grid;
        ObjectPtr kept_layer = layer;
        MakeGrid(12, 12);
        AddLandMask();
        auto made = {AddUnit(wall_cell, {1, 9}, {"xxxxxxxxx"}), AddUnit(mud_cell, {2, 2}, {"="})};
        GridPath path = grid->GetPath(1, from, 'x', costs, to);
        grid_object = kept_object;
        grid = kept_grid;
        layer = kept_layer;
        return path;
    };
    EXPECT_EQ(grid->GetPath(1, {0, 5}, 'x', costs, CellIndex(11, 5)), fresh_path({0, 5}, {11, 5}));
    for (CellIndex wall_at : {CellIndex(6, 7), CellIndex(4, 3), CellIndex(8, 6)}) {
        // The wall moves through its layer, the mud by itself, and a search runs in between.
        layer->SetPosition(grid->GetPositionByIndex(1, wall_at) - grid->GetPositionByIndex(1, {6, 5}));
        EXPECT_FALSE(grid->IsCellOpen(1, *wall_element->GetCell(), 'x', costs));
        EXPECT_EQ(grid->GetPath(1, {0, 2}, 'x', costs, CellIndex(11, 9)), fresh_path({0, 2}, {11, 9}));
        mud->SetPosition(grid->GetPositionByIndex(1, {wall_at.j, wall_at.i}));
        EXPECT_EQ(grid->GetPath(1, {0, 5}, 'x', costs, CellIndex(11, 5)), fresh_path({0, 5}, {11, 5}));
        EXPECT_EQ(grid->GetPathToNearestTargetCell(1, {11, 0}, 'x', costs, {{0, 11}, {0, 0}}).back(),
                  fresh_path({11, 0}, {0, 0}).size() <= fresh_path({11, 0}, {0, 11}).size() ? CellIndex(0, 0)
                                                                                            : CellIndex(0, 11));
    }

    // Two elements that move into one cell between two queries enter it in the order they were bound, as a
    // re-read of every element would place them, whichever moved first.
    auto [first, first_element] = AddUnit({10, 0}, {1, 1}, {"a"});
    auto [second, second_element] = AddUnit({10, 2}, {1, 1}, {"b"});
    EXPECT_EQ(States(1, {10, 1}), " ");
    second->SetPosition(grid->GetPositionByIndex(1, {10, 1}) - layer->GetPosition());
    first->SetPosition(grid->GetPositionByIndex(1, {10, 1}) - layer->GetPosition());
    EXPECT_EQ(States(1, {10, 1}), " ab");
}

TEST_F(SpatialGridTest, NearestOfSeveralTargetsIsNearestByPath) {
    MakeGrid(12, 12);
    // (3, 0) is three cells away as the crow flies, but walled off but for a way round by the far edge.
    std::vector<CellIndex> walls;
    for (int j = 0; j <= 2; ++j) walls.push_back({2, j});
    for (int i = 2; i <= 10; ++i) walls.push_back({i, 1});
    AddLandMask(walls);
    std::vector<CellIndex> targets{{3, 0}, {0, 8}, {11, 11}};
    GridPath path = grid->GetPathToNearestTargetCell(1, {0, 0}, 'x', kNoCosts, targets);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), CellIndex(0, 8));
    ExpectWellFormed(*grid, 1, path, 'x');

    // Many targets take the unguided way and agree with the target test.
    std::vector<CellIndex> many;
    for (int j = 4; j < 12; ++j)
        for (int i = 6; i < 12; ++i) many.push_back({i, j});
    GridPath to_many = grid->GetPathToNearestTargetCell(1, {0, 0}, 'x', kNoCosts, many);
    GridPath by_test = grid->GetPath(1, {0, 0}, 'x', kNoCosts, [](CellIndex c) { return c.i >= 6 && c.j >= 4; });
    ASSERT_FALSE(to_many.empty());
    EXPECT_DOUBLE_EQ(PathLength(to_many), PathLength(by_test));
}

// Guided and unguided searches take different queues; on a field of walls and dear cells they must agree on what
// the cheapest path costs, and every path must pay what it says.
TEST_F(SpatialGridTest, GuidedAndUnguidedSearchesAgreeOnCost) {
    MakeGrid(30, 30);
    std::vector<CellIndex> closed;
    std::vector<std::string> band(30, std::string(30, ' '));
    unsigned seed = 7;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 8) % range);
    };
    for (int k = 0; k < 160; ++k) closed.push_back({next(30), next(30)});
    for (int k = 0; k < 200; ++k) band[next(30)][next(30)] = next(2) == 0 ? '=' : '%';
    closed.erase(std::remove(closed.begin(), closed.end(), CellIndex(0, 0)), closed.end());
    AddLandMask(closed);
    auto [costly, element] = AddUnit({14, 14}, {30, 30}, band);
    const StateCosts costs{{'=', 0.5}, {'%', 3}};
    auto cost_of = [&](const GridPath& path) {
        double total = PathLength(path);
        for (std::size_t k = 1; k < path.size(); ++k) {
            double dearest = 0;
            for (char state : grid->GetCellStates(1, path[k]))
                if (costs.contains(state)) dearest = std::max(dearest, costs.at(state));
            total += dearest;
        }
        return total;
    };
    int reachable = 0;
    for (int k = 0; k < 12; ++k) {
        CellIndex to{next(30), next(30)};
        GridPath plain = grid->GetPath(1, {0, 0}, 'x', costs, Is(to));
        GridPath guided = grid->GetPath(1, {0, 0}, 'x', costs, to);
        ASSERT_EQ(plain.empty(), guided.empty()) << ToString(to);
        if (plain.empty()) continue;
        ++reachable;
        ExpectWellFormed(*grid, 1, plain, 'x');
        ExpectWellFormed(*grid, 1, guided, 'x');
        EXPECT_NEAR(cost_of(plain), cost_of(guided), 1e-6) << ToString(to);
    }
    EXPECT_GT(reachable, 6);
}

// Records what the debug drawing asks of the renderer.
class CountingRenderer : public Renderer {
public:
    void BeginFrame(Vector, Color) override {}
    void EndFrame() override {}
    void DrawSprite(const SpriteFrame&, const Affine&, Vector, Color, const QuadEffects&) override {}
    void DrawQuad(const SpriteFrame&, Rect, const Vector[4], const Color[4], const QuadEffects&) override {}
    void FillQuad(const Vector[4], const Color[4], const QuadEffects&) override {}
    void FillRect(const Affine& transform, Rect rect, Color) override {
        fills.push_back(transform.Apply(rect.Origin()));
    }
    void DrawLine(Vector, Vector, double, Color) override { ++lines; }
    void DrawGlyphs(int, const std::vector<float>&) override {}
    int CreateTexture(int, int, const std::uint8_t*) override { return 0; }
    void UpdateTexture(int, int, int, int, int, const std::uint8_t*) override {}
    void PushClip(Rect) override {}
    void PopClip() override {}
    void Flush() override {}
    void Clear(Color) override {}
    int GetDrawCalls() const override { return 0; }
    Letterbox GetLetterbox() const override { return {}; }
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) override {
        width = height = 0;
        return {};
    }

    std::vector<Vector> fills;
    int lines = 0;
};

TEST_F(SpatialGridTest, DebugDrawingOutlinesEveryCellAndTintsTheUsedOnes) {
    MakeGrid(6, 4);
    AddLandMask({{5, 3}});
    AddUnit({1, 1}, {1, 1}, {"%"});
    grid_object->SetPosition({100, 200});
    CountingRenderer renderer;
    DrawContext context;
    context.renderer = &renderer;
    grid->DebugRender(context, 1);
    EXPECT_EQ(renderer.lines, 7 + 5);
    ASSERT_EQ(renderer.fills.size(), 2u);
    // Each tint starts at its cell's corner, half a cell before its centre on both axes, on the screen.
    const Vector half = (grid->GetCellOffsetI() + grid->GetCellOffsetJ()) * 0.5;
    EXPECT_EQ(renderer.fills[0], grid->GetPositionByIndex(1, {1, 1}) - half + Vector(100, 200));
    EXPECT_EQ(renderer.fills[1], grid->GetPositionByIndex(1, {5, 3}) - half + Vector(100, 200));

    renderer.fills.clear();
    renderer.lines = 0;
    grid->DebugRender(context, 2);
    EXPECT_EQ(renderer.lines, 4 + 3);
    EXPECT_EQ(renderer.fills.size(), 2u);
}

}  // namespace
}  // namespace zun
