// The vocabulary that every user of a base's grid shares: checked cell indices and ranges, footprints, the six layers
// and the state characters that grid elements put on cells. A cell is (i, j) at resolution 1 unless said otherwise;
// a range is inclusive at both ends.
#pragma once

#include <array>
#include <string_view>

#include "zun/grid/SpatialGrid.h"

namespace game {

using zun::CellIndex;
using zun::CellsRange;

// A cell of the grid proper: asserts that neither index is negative. Ring walks, footprints and offsets that may
// leave the grid build `CellIndex` directly.
CellIndex CreateCellIndex(int i, int j);
// Asserts start <= finish on both axes.
CellsRange CreateRange(CellIndex start, CellIndex finish);

// The footprint of an object of `size` whose centre is `cell`: c - ceil(s/2) + 1 to c + floor(s/2) per axis, so odd
// sizes are centred and even ones reach one cell further on the high side. The start may be negative.
CellsRange GetRangeByCenterIndexAndSize(CellIndex cell, CellIndex size);
// The cell at which an object covers exactly `range`: start + ceil(n/2) - 1 per axis, n the extent.
CellIndex GetCentralIndex(const CellsRange& range);
// The length of the difference of two cells taken as vectors (i, j), in cells.
double GetDistanceBetweenCells(CellIndex a, CellIndex b);

// Child paths of the grid object; a unit stands on the layer its model names, "OnGround->Back" by default.
namespace layers {
inline constexpr std::string_view kGroundBack = "Ground->Back";
inline constexpr std::string_view kGroundFront = "Ground->Front";
inline constexpr std::string_view kOnGroundBack = "OnGround->Back";
inline constexpr std::string_view kOnGroundFront = "OnGround->Front";
inline constexpr std::string_view kAirBack = "Air->Back";
inline constexpr std::string_view kAirFront = "Air->Front";
// In the order units are listed.
inline constexpr std::array<std::string_view, 6> kAll = {kGroundBack,    kGroundFront, kOnGroundBack,
                                                         kOnGroundFront, kAirBack,     kAirFront};
}  // namespace layers

// What grid elements put on the cells they cover.
namespace states {
inline constexpr char kNoLand = 'x';
inline constexpr char kLand = ' ';
inline constexpr char kTroops = '=';
inline constexpr char kTerrain = '#';  // terrain objects and resource deposits
inline constexpr char kBuilding = '%';
inline constexpr char kMine = '*';
inline constexpr char kBlocking = '^';  // blocks placement, no overlap
inline constexpr char kFree = '_';      // neither
// Two of these in one cell are an overlap.
bool IsOverlap(char state);
// A cell holding one of these takes no new object.
bool BlocksPlacement(char state);
}  // namespace states

}  // namespace game
