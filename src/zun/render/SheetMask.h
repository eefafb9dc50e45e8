// Which pixels of one sheet take a tap, kept on the CPU so that taps can be tested against a picture's opaque pixels
// without a GPU: one bit a pixel. It is made from the sheet's pixels when they are decoded for drawing, or from the
// sheet's file the first time a tap needs it before that.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zun {

// A pixel takes a tap from this alpha on (of 255): soft edges of glows and shadows do not.
inline constexpr std::uint8_t kOpaqueAlpha = 32;

struct SheetMask {
    int width = 0;
    int height = 0;
    // Decodes the sheet's RGBA pixels; empty when the file cannot be read.
    std::function<std::vector<std::uint8_t>()> load;

    // Whether the sheet pixel takes a tap; every pixel of an unreadable sheet does (the sheet was reported).
    bool IsOpaque(int x, int y) const {
        if (!loaded_) Make(load ? load() : std::vector<std::uint8_t>{});
        if (bits_.empty()) return true;
        std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
        return (bits_[at / 8] >> (at % 8)) & 1;
    }
    // From the sheet's RGBA pixels (width * height * 4, rows from the top), unless it is made already.
    void Make(const std::vector<std::uint8_t>& rgba) const {
        if (loaded_) return;
        loaded_ = true;
        std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (rgba.size() != pixels * 4) return;
        bits_.assign((pixels + 7) / 8, 0);
        for (std::size_t at = 0; at < pixels; ++at)
            if (rgba[at * 4 + 3] >= kOpaqueAlpha) bits_[at / 8] |= static_cast<std::uint8_t>(1u << (at % 8));
    }

private:
    mutable bool loaded_ = false;
    mutable std::vector<std::uint8_t> bits_;
};

}  // namespace zun
