// The alpha of one sheet, kept on the CPU so that taps can be tested against a picture's opaque pixels without a GPU.
// It is decoded from the sheet's file the first time a tap needs it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zun {

struct SheetMask {
    int width = 0;
    int height = 0;
    // Decodes the sheet on first use; empty when the file cannot be read.
    std::function<std::vector<std::uint8_t>()> load;
    mutable bool loaded = false;
    mutable std::vector<std::uint8_t> alpha;  // width * height, rows from the top

    const std::vector<std::uint8_t>& Alpha() const {
        if (!loaded) {
            loaded = true;
            if (load) alpha = load();
        }
        return alpha;
    }
};

// A pixel takes a tap from this alpha on (of 255): soft edges of glows and shadows do not.
inline constexpr std::uint8_t kOpaqueAlpha = 32;

}  // namespace zun
