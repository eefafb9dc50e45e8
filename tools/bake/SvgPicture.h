#pragma once
// Interface pictures drawn as SVG, one pixel per unit. The root element may carry data-hotspot="x y" (default: the
// centre) and data-slice="left top right bottom" for nine-slicing. A picture with a sibling .variants file is a
// template: each line "Name key=value ..." gives the picture Name in the same folder, with every {{key}} replaced.

#include <map>
#include <string>
#include <vector>

#include "bake/Baked.h"

namespace bake {

struct SvgVariant {
    std::string name;
    std::map<std::string, std::string> values;
};

std::vector<SvgVariant> ParseVariants(const std::string& text);
std::string FillTemplate(std::string text, const std::map<std::string, std::string>& values);

// Rasterises SVG text into a picture with the given resource path and sheet group.
Picture RasteriseSvg(const std::string& svg, const std::string& path, const std::string& group);

}  // namespace bake
