// A colour with alpha first, as the models write it ("0xAARRGGBB"). Channels are fractions in [0, 1].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zun {

struct Color {
    double a = 1;
    double r = 1;
    double g = 1;
    double b = 1;

    constexpr Color() = default;
    constexpr Color(double a_, double r_, double g_, double b_) : a(a_), r(r_), g(g_), b(b_) {}

    static constexpr Color FromArgb(std::uint32_t argb) {
        return {((argb >> 24) & 0xFF) / 255.0, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                (argb & 0xFF) / 255.0};
    }
    std::uint32_t ToArgb() const;
    // Channel-wise product: tints combine so.
    constexpr Color operator*(const Color& o) const { return {a * o.a, r * o.r, g * o.g, b * o.b}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
};

// "0xAARRGGBB" or "AARRGGBB"; nothing for anything else.
std::optional<Color> ParseColor(std::string_view text);
// "0xAARRGGBB".
std::string ToString(const Color& color);

}  // namespace zun
