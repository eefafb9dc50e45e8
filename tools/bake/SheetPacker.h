#pragma once
// Packs the pictures of one folder onto as few sheets as it can: power-of-two sides up to 2048, 4 pixels between
// pictures, each picture's edge pixels repeated into the gap so that filtering never pulls in a neighbour.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bake/Baked.h"

namespace bake {

constexpr int kMaxSheetSide = 2048;
constexpr int kExtrude = 2;  // on each side, so pictures lie 2 * kExtrude apart

struct SheetEntry {
    std::string path;
    std::array<int, 4> rect{};  // x, y, width, height on the sheet
    std::array<int, 2> hot_spot{};
    std::optional<std::array<int, 4>> slice;
};

struct Sheet {
    std::string folder;
    Image image;
    std::vector<SheetEntry> entries;
};

// The pictures must all belong to `folder`; they are placed in order of height, tallest first.
std::vector<Sheet> PackSheets(const std::string& folder, const std::vector<const Picture*>& pictures);

}  // namespace bake
