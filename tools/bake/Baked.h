#pragma once
// What baking one source gives: pictures that go onto the sheets, and files that are written into assets/ as they are
// (models, sounds). The content cache stores exactly this.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bake/Image.h"

namespace bake {

struct Picture {
    std::string path;   // resource path, such as "UI/Common/Panel"
    std::string group;  // the folder whose sheets carry it
    Image image;
    std::array<int, 2> hot_spot{};            // pixels from the top-left corner
    std::optional<std::array<int, 4>> slice;  // left, top, right, bottom
};

struct OutputFile {
    std::string path;  // relative to assets/
    std::string bytes;
};

struct Baked {
    std::vector<Picture> pictures;
    std::vector<OutputFile> files;
};

}  // namespace bake
