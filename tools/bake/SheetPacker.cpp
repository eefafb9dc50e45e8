/*
 * Sorts pictures by height, lays them out in rows and copies them onto sheets, noting where each
 * one went. PackSheets tries sheet sizes from small to large and takes the first that holds
 * everything left; if none does, it fills a full-size sheet and goes round again with the rest.
 * Shelve decides positions without touching pixels, so trying a size is cheap, and Extrude then
 * paints the chosen layout.
 */
#include "bake/SheetPacker.h"

#include <algorithm>
#include <stdexcept>

namespace bake {

namespace {

constexpr int kBorder = 2;  // around the sheet, so the first picture also has kExtrude + kBorder free pixels

// picture is an index into the caller's whole list, not into the order being packed.
struct Placement {
    int picture;
    int x, y;  // of the picture itself
};

// Cells include the repeated edge and lie directly side by side: a picture 100 wide takes 104
// pixels.
int CellWidth(const Picture& picture) {
    return picture.image.width + 2 * kExtrude;
}
int CellHeight(const Picture& picture) {
    return picture.image.height + 2 * kExtrude;
}

// Shelves, left to right, tallest first. Takes pictures from `order` as long as they fit and returns those placed.
std::vector<Placement> Shelve(const std::vector<const Picture*>& pictures, const std::vector<int>& order, int width,
                              int height) {
    std::vector<Placement> placed;
    int x = kBorder, y = kBorder, shelf = 0;
    for (int index : order) {
        const Picture& picture = *pictures[index];
        int w = CellWidth(picture), h = CellHeight(picture);
        if (x + w > width - kBorder) {
            x = kBorder;
            y += shelf;
            shelf = 0;
        }
        // Checked again after the row change, since the picture may be too wide or too tall even
        // there. It is passed over rather than ending the search, as a later, smaller one may
        // still fit.
        if (x + w > width - kBorder || y + h > height - kBorder) continue;
        placed.push_back({index, x + kExtrude, y + kExtrude});
        x += w;
        shelf = std::max(shelf, h);
    }
    return placed;
}

// Clamping the source position repeats the nearest edge pixel outwards, and the corner pixel into
// the corners. The picture needs at least one pixel each way, and the sheet needs kExtrude free
// pixels around it, which Shelve leaves.
void Extrude(Image& sheet, const Picture& picture, int x, int y) {
    sheet.Paste(picture.image, x, y);
    int w = picture.image.width, h = picture.image.height;
    for (int row = -kExtrude; row < h + kExtrude; ++row) {
        int source_y = std::clamp(row, 0, h - 1);
        for (int column = -kExtrude; column < w + kExtrude; ++column) {
            if (row >= 0 && row < h && column >= 0 && column < w) continue;
            int source_x = std::clamp(column, 0, w - 1);
            std::copy_n(picture.image.At(source_x, source_y), 4, sheet.At(x + column, y + row));
        }
    }
}

}  // namespace

std::vector<Sheet> PackSheets(const std::string& folder, const std::vector<const Picture*>& pictures) {
    std::vector<int> left(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = *pictures[i];
        // This limit, 2040 pixels a side, also makes the loop below end: the first picture left
        // always fits an empty full-size sheet, so every round places at least one.
        if (CellWidth(picture) + 2 * kBorder > kMaxSheetSide || CellHeight(picture) + 2 * kBorder > kMaxSheetSide)
            throw std::runtime_error(picture.path + " is too large for a sheet");
        left[i] = static_cast<int>(i);
    }
    // Stable, so pictures of equal height keep the caller's order and the layout is repeatable.
    std::stable_sort(left.begin(), left.end(),
                     [&](int a, int b) { return pictures[a]->image.height > pictures[b]->image.height; });

    // The smallest sheet that takes all that is left, else a full-size one and another round.
    std::vector<std::array<int, 2>> sizes;
    for (int w = 16; w <= kMaxSheetSide; w *= 2)
        for (int h = w / 2; h <= w; h *= 2) sizes.push_back({w, h});
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) { return a[0] * a[1] < b[0] * b[1]; });

    std::vector<Sheet> sheets;
    while (!left.empty()) {
        std::vector<Placement> placed;
        std::array<int, 2> size = {kMaxSheetSide, kMaxSheetSide};
        for (auto candidate : sizes) {
            placed = Shelve(pictures, left, candidate[0], candidate[1]);
            if (placed.size() == left.size()) {
                size = candidate;
                break;
            }
        }
        if (placed.size() != left.size()) placed = Shelve(pictures, left, kMaxSheetSide, kMaxSheetSide);

        Sheet sheet{folder, Image(size[0], size[1]), {}};
        for (const Placement& placement : placed) {
            const Picture& picture = *pictures[placement.picture];
            Extrude(sheet.image, picture, placement.x, placement.y);
            sheet.entries.push_back({picture.path,
                                     {placement.x, placement.y, picture.image.width, picture.image.height},
                                     picture.hot_spot,
                                     picture.slice});
        }
        // Entries are listed by path, so their order does not depend on the layout.
        std::sort(sheet.entries.begin(), sheet.entries.end(),
                  [](const SheetEntry& a, const SheetEntry& b) { return NaturalLess(a.path, b.path); });
        // Keeps the order of left, so the next round is still tallest first without sorting again.
        std::vector<int> rest;
        for (int index : left) {
            if (std::none_of(placed.begin(), placed.end(), [&](const Placement& p) { return p.picture == index; }))
                rest.push_back(index);
        }
        left = std::move(rest);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace bake
