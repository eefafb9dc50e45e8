/*
 * Holds the parts of the maths types that need the standard maths functions or text formatting:
 * colours to and from text and 32-bit values, and building and inverting transforms.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "zun/core/Format.h"
#include "zun/math/Affine.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"

namespace zun {

std::string ToString(Vector v) {
    return FormatNumber(v.x) + " " + FormatNumber(v.y);
}

std::uint32_t Color::ToArgb() const {
    auto channel = [](double value) {
        // Clamping keeps each channel within its eight bits; 0.5 gives 127.5, which rounds to 128
        // (0x80).
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

std::optional<Color> ParseColor(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    // Exactly eight digits fill 32 bits, so the loop below cannot overflow.
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return Color::FromArgb(value);
}

std::string ToString(const Color& color) {
    return fmt::format("0x{:08X}", color.ToArgb());
}

Affine Affine::Inverse() const {
    double det = Determinant();
    // No inverse exists, so the result sends every point to the origin instead of dividing by
    // zero.
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Undoes the shift after the linear part: scale 2 with tx 10 gives 0.5 and -5, so 12 goes back
    // to 1.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Compose(Vector position, double angle, Vector scale, Vector anchor) {
    double cs = angle == 0 ? 1 : std::cos(angle), sn = angle == 0 ? 0 : std::sin(angle);
    Affine m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    // Makes the anchor land on position: position 10, scale 2 and anchor 3 give tx 4, and 3 * 2 +
    // 4 = 10.
    m.tx -= m.a * anchor.x + m.c * anchor.y;
    m.ty -= m.b * anchor.x + m.d * anchor.y;
    return m;
}

}  // namespace zun
