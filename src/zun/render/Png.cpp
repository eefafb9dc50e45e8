/*
 * Converts between PNG files and tightly packed RGBA byte vectors through SDL surfaces. Both
 * functions report failure by their return value, with a message if the caller passed an error
 * string. Each frees the surfaces it creates on every path.
 */
#include "zun/render/Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>

namespace zun {

std::vector<std::uint8_t> DecodePng(const std::string& file, int& width, int& height, std::string* error) {
    width = height = 0;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, whatever format the file had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return {};
    }
    width = rgba->w;
    height = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4; the padding must not reach
    // the result.
    for (int row = 0; row < height; ++row) {
        const auto* source =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        std::copy(source, source + width * 4, pixels.data() + static_cast<std::size_t>(row) * width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
    // A 2 by 3 picture needs exactly 24 bytes; the surface below reads the vector directly, so a
    // shorter one would be overrun.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        if (error) *error = "no pixels";
        return false;
    }
    // The surface borrows the caller's pixels, so freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // Written beside the target first, so that a reader never sees half a picture.
    std::string temporary = file + ".part";
    bool written = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        if (error) *error = IMG_GetError();
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        if (error) *error = "cannot rename " + temporary;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace zun
