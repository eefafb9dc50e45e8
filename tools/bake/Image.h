#pragma once
// A picture in memory: 8-bit RGBA with straight alpha, the form in which the game's sheets are stored. The renderers
// work in linear light and hand their results over through FromLinear.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace bake {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

    // Copies source into this picture with its top-left corner at (x, y); nothing is blended.
    void Paste(const Image& source, int x, int y);
    // Draws source over this picture, both with straight alpha.
    void Blend(const Image& source, int x, int y);
};

float SrgbToLinear(float value);
float LinearToSrgb(float value);
// A colour written as RRGGBB in hex, in linear light.
glm::vec3 LinearColour(std::uint32_t rgb);

// Linear premultiplied colour with coverage in w, to straight-alpha sRGB bytes.
void StoreLinear(std::uint8_t* pixel, glm::vec4 premultiplied);

Image ScaleDown(const Image& source, int max_side);

void WritePng(const std::filesystem::path& path, const Image& image, int compression = 6);
Image ReadPng(const std::filesystem::path& path);

}  // namespace bake
