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

// Orders resource paths with their numbers by value: "Explosion/2" before "Explosion/10".
inline bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t end_a = i, end_b = j;
            while (end_a < a.size() && digit(a[end_a])) ++end_a;
            while (end_b < b.size() && digit(b[end_b])) ++end_b;
            std::string number_a = a.substr(i, end_a - i), number_b = b.substr(j, end_b - j);
            if (number_a.size() != number_b.size()) return number_a.size() < number_b.size();
            if (number_a != number_b) return number_a < number_b;
            i = end_a, j = end_b;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i, ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace bake
