// Colour conversions: the colour texts of model data ("0xAARRGGBB") and the hue models (hexcone HSL and HSV, hue as a
// fraction of the circle: red 0, green 1/3, blue 2/3). The background fog cycles its hue through HSVToRGB.
#pragma once

#include <optional>
#include <string_view>

#include "zun/math/Color.h"

namespace toolbox {

// Nothing for a text that is not "0x" and eight hexadecimal digits.
std::optional<zun::Color> GetColorByHexString(std::string_view text);

// Red, green and blue in 0..255 with fractions kept; alpha as each function says.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 255;
};
struct Hsla {
    double h = 0, s = 0, l = 0, a = 255;
};
struct Hsva {
    double h = 0, s = 0, v = 0, a = 1;
};

// Alpha passes unchanged (255 when not given).
Hsla RGBToHSL(double r, double g, double b, double a = 255);
// Alpha in 0..1 becomes 0..255.
Rgba HSLToRGB(double h, double s, double l, double a);
// Alpha in 0..255 becomes 0..1.
Hsva RGBToHSV(double r, double g, double b, double a);
// Alpha in 0..1 becomes 0..255. The sector is floor(6 h) modulo 6, so hue 1 is hue 0.
Rgba HSVToRGB(double h, double s, double v, double a);
// The engine colour of 0..255 channels.
zun::Color ToColor(const Rgba& rgba);

}  // namespace toolbox
