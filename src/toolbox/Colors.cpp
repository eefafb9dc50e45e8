/*
 * Converts colours between hexadecimal text, 0..255 channels, HSL, HSV and the engine's colour.
 * The ways into HSL and HSV scale the channels to fractions and share one hue calculation; the way
 * back from HSL reads each channel off a ramp, and from HSV picks one of six sectors. Channels are
 * not clamped.
 */
#include "toolbox/Colors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace toolbox {

namespace {

// One channel along the hue circle: it climbs from p to q, holds q, falls back to p and stays
// there. One wrap is enough for a hue in 0..1, since callers shift it by a third at most.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// The hue of a colour of fractions, as a fraction of the circle; 0 for grey.
double Hue(double r, double g, double b, double max, double delta) {
    if (delta == 0) return 0;
    double hue;
    // max is a copy of one channel, so exact comparison works. Adding 6 keeps the hue from going
    // negative: magenta (1, 0, 1) gives -1 + 6 = 5, so 5/6.
    if (max == r)
        hue = (g - b) / delta + (g < b ? 6 : 0);
    else if (max == g)
        hue = (b - r) / delta + 2;
    else
        hue = (r - g) / delta + 4;
    return hue / 6;
}

}  // namespace

std::optional<zun::Color> GetColorByHexString(std::string_view text) {
    // The length is tested first, which keeps both index reads in range.
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    // Without the cast a negative char would be undefined behaviour in std::isxdigit.
    for (char c : text.substr(2))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return zun::ParseColor(text);
}

Hsla RGBToHSL(double r, double g, double b, double a) {
    r /= 255;
    g /= 255;
    b /= 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double l = (max + min) / 2;
    double s = 0;
    // Skipping grey also avoids 0 / 0 for black and white.
    if (delta != 0) s = l > 0.5 ? delta / (2 - max - min) : delta / (max + min);
    return {Hue(r, g, b, max, delta), s, l, a};
}

Rgba HSLToRGB(double h, double s, double l, double a) {
    if (s == 0) return {l * 255, l * 255, l * 255, a * 255};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {HueToChannel(p, q, h + 1.0 / 3) * 255, HueToChannel(p, q, h) * 255, HueToChannel(p, q, h - 1.0 / 3) * 255,
            a * 255};
}

Hsva RGBToHSV(double r, double g, double b, double a) {
    r /= 255;
    g /= 255;
    b /= 255;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double s = max == 0 ? 0 : delta / max;
    return {Hue(r, g, b, max, delta), s, max, a / 255};
}

Rgba HSVToRGB(double h, double s, double v, double a) {
    const double sector = std::floor(h * 6);
    const double f = h * 6 - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    int index = static_cast<int>(std::fmod(sector, 6));
    // std::fmod keeps the sign: hue -0.25 gives sector -2, which becomes 4.
    if (index < 0) index += 6;
    switch (index) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    return {r * 255, g * 255, b * 255, a * 255};
}

zun::Color ToColor(const Rgba& rgba) {
    return {rgba.a / 255, rgba.r / 255, rgba.g / 255, rgba.b / 255};
}

}  // namespace toolbox
